// The table comparison between two 2,000-table databases that differ a little: tables only in
// From, tables only in To, tables with a column more in To; column counts compared.
//  - two stores: target under 1 s for the whole run, the stores' key derivation included;
//  - two PostgreSQL databases, when the test server is up (QZ7_TEST_PG, from
//    scripts/test-servers): target at most the time of reading both catalogues plus 20%.
// Run: build/bench/compare_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "catalogue/SchemaCatalogue.h"
#include "compare/TableComparison.h"
#include "db/ConnectionText.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "bench_timing.h"
#include "schema_generator.h"
#include "store/StoreConnection.h"

namespace {

using qz7::bench::median;
using qz7::bench::timed;

constexpr int kRounds = 5;
constexpr double kStoreTargetSeconds = 1.0;
constexpr double kServerTargetRatio = 1.2;
const QString kPassword = QStringLiteral("compare-bench");

using qz7::db::ConnectionText;

class CountingSink : public qz7::compare::CompareSink {
public:
    void clearLines() override { lines = 0; }
    void addLine(const QString&) override { ++lines; }
    int lines = 0;
};

// Both sides share the generated schema; From has 20 tables of its own, To 20 others, and every
// 50th table has a column more in To.
QStringList sideStatements(bool to, const QString& dateType) {
    QStringList statements = qz7::bench::largeSourceStatements({2000, 3000, 300});
    for (QString& sql : statements) sql.replace(QLatin1String(" DATETIME"), u' ' + dateType);
    for (int i = 0; i < 20; ++i)
        statements << QStringLiteral("CREATE TABLE QZ7T%1%2 (a INTEGER, b INTEGER)")
                          .arg(to ? QStringLiteral("New") : QStringLiteral("Old"))
                          .arg(i);
    if (to)
        for (int table = 3; table < 2000; table += 50)
            statements << QStringLiteral("ALTER TABLE QZ7TBench%1 ADD COLUMN Extra INTEGER")
                              .arg(table, 5, 10, QChar(u'0'));
    return statements;
}

int compareRun(const QString& from, const QString& to) {
    CountingSink sink;
    qz7::compare::runTableComparison({from, to, true}, sink);
    return sink.lines;
}

// The median wall time of a comparison; cpuSeconds gets the median processor time, which a
// loaded machine does not inflate.
double medianRun(const QString& from, const QString& to, int& lines, double& cpuSeconds) {
    std::vector<double> seconds;
    std::vector<double> cpu;
    for (int round = 0; round < kRounds; ++round) {
        qz7::db::closeIdleConnections();  // every round opens the stores as a new process would
        const std::clock_t start = std::clock();
        seconds.push_back(timed([&] { lines = compareRun(from, to); }));
        cpu.push_back(double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    cpuSeconds = median(cpu);
    return median(seconds);
}

QString createStore(const QString& path, const QStringList& statements) {
    qz7::db::SqlCipherConnection store(path, kPassword,
                                       qz7::db::SqlCipherConnection::Mode::CreateNew);
    store.begin();
    for (const QString& sql : statements) store.execute(sql);
    store.commit();
    return qz7::store::StoreConnectionString(path, kPassword);
}

int readCatalogue(const QString& text) {
    return qz7::catalogue::openCatalogue(qz7::db::open(text))->entryCount();
}

// Reading both catalogues, the stores opened afresh each round as the comparison opens them.
double medianRead(const QStringList& texts) {
    std::vector<double> seconds;
    for (int round = 0; round < kRounds; ++round) {
        qz7::db::closeIdleConnections();
        seconds.push_back(timed([&] {
            for (const QString& text : texts) readCatalogue(text);
        }));
    }
    return median(seconds);
}

int benchStores() {
    QTemporaryDir dir;
    std::printf("Creating two stores of 2,020 tables ...\n");
    const QString from = createStore(dir.filePath(QStringLiteral("from.dat")),
                                     sideStatements(false, QStringLiteral("DATETIME")));
    const QString to = createStore(dir.filePath(QStringLiteral("to.dat")),
                                   sideStatements(true, QStringLiteral("DATETIME")));
    int lines = 0;
    double cpuSeconds = 0;
    const double seconds = medianRun(from, to, lines, cpuSeconds);
    const bool met = seconds < kStoreTargetSeconds;
    std::printf(
        "stores: compared (%d lines) in %.3f s, %.3f s of processor time (median of %d), "
        "target (< %.1f s) %s\n",
        lines, seconds, cpuSeconds, kRounds, kStoreTargetSeconds, met ? "met" : "missed");
    return met ? 0 : 1;
}

int benchServer(const QString& adminText) {
    const qz7::db::ConnectionPtr server = qz7::db::open(adminText);
    QStringList names;
    QStringList texts;
    for (const char* side : {"from", "to"}) {
        const QString name = QStringLiteral("qz7cmp_%1_%2")
                                 .arg(QLatin1String(side))
                                 .arg(QRandomGenerator::global()->generate() % 100000000u);
        server->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
        ConnectionText text = ConnectionText::parse(adminText);
        text.set(QStringLiteral("Initial Catalog"), name);
        names << name;
        texts << text.toString();
    }
    int status = 1;
    try {
        std::printf("Creating two PostgreSQL databases of 2,020 tables ...\n");
        for (int side = 0; side < 2; ++side)
            qz7::bench::runUntilAllSucceed(*qz7::db::openUnpooled(texts[side]),
                               sideStatements(side == 1, QStringLiteral("TIMESTAMP")));
        int lines = 0;
        double cpuSeconds = 0;
        const double readSeconds = medianRead(texts);
        const double compareSeconds = medianRun(texts[0], texts[1], lines, cpuSeconds);
        const double ratio = compareSeconds / readSeconds;
        std::printf("PostgreSQL: both catalogues read in %.3f s, compared (%d lines) in %.3f s\n",
                    readSeconds, lines, compareSeconds);
        std::printf("ratio %.2f, target (<= %.1f) %s\n", ratio, kServerTargetRatio,
                    ratio <= kServerTargetRatio ? "met" : "missed");
        status = ratio <= kServerTargetRatio ? 0 : 1;
    } catch (const qz7::db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    }
    for (const QString& name : names)
        server->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        int status = benchStores();
        const QString adminText = qEnvironmentVariable("QZ7_TEST_PG");
        if (adminText.isEmpty())
            std::printf(
                "PostgreSQL: skipped, QZ7_TEST_PG is not set (scripts/test-servers start)\n");
        else
            status |= benchServer(adminText);
        return status;
    } catch (const qz7::db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
