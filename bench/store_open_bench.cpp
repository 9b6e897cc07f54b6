// Cost of opening a store: a fresh open pays SQLCipher's key derivation; the pooled open that
// the programs use pays it once per process. Goals: a fresh open under 100 ms, a pooled one
// under 1 ms. Run: build/bench/store_open_bench
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_verdict.h"

#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "store/StoreConnection.h"

namespace {

struct StoreFile {
    StoreFile() {
        path = dir.filePath(QStringLiteral("QZ7Alerter.dat"));
        qz7::db::SqlCipherConnection create(path, QStringLiteral("kd73518"),
                                            qz7::db::SqlCipherConnection::Mode::CreateNew);
        create.execute(QStringLiteral("CREATE TABLE QZ7TAlerterTask (TALTID INTEGER PRIMARY KEY, TALTEvery DOUBLE)"));
        create.execute(QStringLiteral("INSERT INTO QZ7TAlerterTask VALUES (1, 1.0)"));
        text = qz7::store::StoreConnectionString(path, QStringLiteral("kd73518"));
    }
    QTemporaryDir dir;
    QString path;
    QString text;
};

StoreFile& store() {
    static StoreFile file;
    return file;
}

void readOnce(qz7::db::Connection& c) {
    benchmark::DoNotOptimize(c.scalar(QStringLiteral("SELECT TALTEvery FROM QZ7TAlerterTask WHERE TALTID = ?"), {1}));
}

void BM_OpenUnpooled(benchmark::State& state) {
    for (auto _ : state) {
        auto c = qz7::db::openUnpooled(store().text);
        readOnce(*c);
    }
}
BENCHMARK(BM_OpenUnpooled)->Unit(benchmark::kMillisecond);

void BM_OpenPooled(benchmark::State& state) {
    for (auto _ : state) {
        auto c = qz7::db::open(store().text);
        readOnce(*c);
    }
}
BENCHMARK(BM_OpenPooled)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return qz7::bench::runWithVerdict(argc, argv, {{"BM_OpenUnpooled", 100, false, "ms"},
                                                    {"BM_OpenPooled", 1000, false, "us"}});
}
