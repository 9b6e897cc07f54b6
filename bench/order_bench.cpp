// Dependency ordering of a 5,000-table foreign-key chain in reverse catalogue order: every table
// comes before the table it refers to, so the whole chain must be turned round. Target: under
// 2 seconds for the ordering on the catalogue store (read pairs, order, write numbers back).
// Run: build/bench/order_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench_verdict.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "publisher/DependencyOrder.h"
#include "store/StoreConnection.h"
#include "store/StoreSchema.h"

namespace {

constexpr int kTables = 5000;

QString tableName(int i) { return QStringLiteral("QZ7TChain%1").arg(i, 5, 10, QChar(u'0')); }

void fillChain(qz7::db::Connection& store) {
    for (int i = 1; i <= kTables; ++i)
        store.execute(QStringLiteral("INSERT INTO TableList (TableNo, TableName, TableKeyPrefix) VALUES (?, ?, ?)"),
                      {i, tableName(i), QStringLiteral("TCHA")});
    for (int i = 1; i < kTables; ++i)
        store.execute(QStringLiteral("INSERT INTO TableDepend (TableName, TableDepend) VALUES (?, ?)"),
                      {tableName(i), tableName(i + 1)});
}

void BM_OrderReverseChainInStore(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QZ7DataTool.mdb"));
    {
        qz7::db::SqlCipherConnection create(path, QStringLiteral("kd73518"),
                                            qz7::db::SqlCipherConnection::Mode::CreateNew);
        for (const QString& sql : qz7::store::schemaStatements(qz7::store::StoreKind::Catalogue)) create.execute(sql);
    }
    auto store = qz7::db::open(qz7::store::StoreConnectionString(path, QStringLiteral("kd73518")));
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store->begin();
        fillChain(*store);
        state.ResumeTiming();
        const auto result = qz7::publisher::orderStoreRows(*store, qz7::publisher::OrderKind::Tables, {});
        passes = result.passes;
        state.PauseTiming();
        store->rollback();
        state.ResumeTiming();
    }
    state.counters["passes"] = passes;
}
BENCHMARK(BM_OrderReverseChainInStore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return qz7::bench::runWithVerdict(argc, argv, {{"BM_OrderReverseChainInStore/iterations:3", 2000, false, "ms"}});
}
