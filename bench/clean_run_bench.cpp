// A whole cleaning run on a generated store: 500 tables with 500 primary keys, 1,000 foreign keys,
// 1,000 indexes and 200,000 rows. Target: under 10 s, every row as it was.
// Run: build/bench/clean_run_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "catalogue/SchemaCatalogue.h"
#include "cleaner/CleanRun.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "store/StoreConnection.h"

namespace {

constexpr double kTargetSeconds = 10.0;
constexpr int kTables = 500;
constexpr int kRowsPerTable = 400;
const QString kPassword = QStringLiteral("bench-password");

// Pads the number to three digits: table 7 is QZ7TClean007. Every step that names a table goes
// through here, so creation and digest agree.
QString tableName(int table) {
    return QStringLiteral("QZ7TClean%1").arg(table, 3, 10, QChar(u'0'));
}

// Table t refers to the next two tables (round the end), every table has two indexes of its own
// and rows whose references exist.
QStringList storeStatements() {
    QStringList statements;
    for (int t = 0; t < kTables; ++t) {
        const QString name = tableName(t);
        QStringList columns{QStringLiteral("ID INTEGER NOT NULL"),
                            QStringLiteral("Ref1 INTEGER"),
                            QStringLiteral("Ref2 INTEGER"),
                            QStringLiteral("Name VARCHAR(40) DEFAULT 'N/A'"),
                            QStringLiteral("Amount DECIMAL(12, 2) DEFAULT 0"),
                            QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (ID)").arg(name)};
        // The remainder closes the ring: table 499 refers to tables 0 and 1. Table 0 refers to
        // table 1 before that exists, which SQLite accepts in a CREATE TABLE.
        for (int r = 1; r <= 2; ++r)
            columns << QStringLiteral("CONSTRAINT FK_%1_%2 FOREIGN KEY (Ref%2) REFERENCES %3 (ID)")
                           .arg(name)
                           .arg(r)
                           .arg(tableName((t + r) % kTables));
        statements
            << QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", ")));
        statements << QStringLiteral("CREATE INDEX IX_%1_Name ON %1 (Name)").arg(name)
                   << QStringLiteral("CREATE INDEX IX_%1_Refs ON %1 (Ref1, Ref2)").arg(name);
        // The recursion counts i from 1 to 400 and makes one row of each. The remainder plus 1
        // stays within 1 to 400, the IDs of the table referred to: row 100 gets Ref1 = 700 % 400 +
        // 1 = 301, Ref2 = 1300 % 400 + 1 = 101 and Amount 125. A lone % is SQL's remainder; %1 is
        // filled in at all three places.
        statements
            << QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                   " INSERT INTO %2 SELECT i, (i * 7) % %1 + 1, (i * 13) % %1 + 1,"
                   " 'row ' || i, i * 1.25 FROM n")
                   .arg(kRowsPerTable)
                   .arg(name);
    }
    return statements;
}

// Stands in for the user: it answers yes to every question so the run never waits, counts the log
// lines for the report and passes on only the error messages.
class YesSink : public qz7::cleaner::CleanSink {
public:
    bool ask(const QString&, Question) override { return true; }
    void showStartTime() override {}
    void showEndTime() override {}
    void busy(bool) override {}
    void remark(const QString&) override {}
    void log(const QString&) override { ++lines; }
    void pump() override {}
    void message(const QString& text, bool error) override {
        if (error) std::fprintf(stderr, "  %s\n", qPrintable(text));
    }
    int lines = 0;
};

// Per table: its row count and sums over every column, to tell that no row changed.
QStringList rowDigest(const QString& text) {
    // An unpooled connection, closed on return, so the digest leaves none of its own open on the
    // store while the cleaning runs.
    const auto connection = qz7::db::openUnpooled(text);
    QStringList digest;
    // Each query gives one row of six values, so the list has 500 × 6 = 3,000 strings in a fixed
    // order and two digests can be compared with a plain ==.
    for (int t = 0; t < kTables; ++t)
        for (const auto& row : connection->rows(
                 QStringLiteral("SELECT count(*), total(ID), total(Ref1), total(Ref2), "
                                "group_concat(Name, ','), total(Amount) FROM %1")
                     .arg(tableName(t))))
            for (const QVariant& value : row) digest << value.toString();
    return digest;
}

struct Counts {
    int keys = 0;
    int indexes = 0;
};

// Opens the catalogue afresh at each call, so the second count shows the store as the cleaning
// left it.
Counts keysAndIndexes(const QString& text) {
    const auto catalogue = qz7::catalogue::openCatalogue(qz7::db::openUnpooled(text));
    Counts counts;
    for (const auto& entry : catalogue->entries()) {
        counts.keys += static_cast<int>(entry.keys.size());
        // An index that belongs to a primary key is left out, so this number covers only the other
        // indexes.
        for (const auto& index : entry.indexes) counts.indexes += index.primaryKey ? 0 : 1;
    }
    return counts;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Clean.dat"));
    {
        // The inner block ends the transaction and then the connection before the store is opened
        // again by its connection text.
        qz7::db::SqlCipherConnection store(path, kPassword,
                                           qz7::db::SqlCipherConnection::Mode::CreateNew);
        // One transaction for all the tables and 200,000 rows; otherwise SQLite would commit each
        // statement on its own, which is far slower.
        qz7::db::Transaction transaction(store);
        for (const QString& sql : storeStatements()) store.execute(sql);
        transaction.commit();
    }
    const QString text = qz7::store::StoreConnectionString(path, kPassword);
    // Both are taken before the clock starts, as the cleaning changes the store in place and
    // nothing else records its first state.
    const Counts before = keysAndIndexes(text);
    const QStringList rowsBefore = rowDigest(text);
    std::printf("Cleaning a store of %d tables, %d keys, %d indexes, %d rows:\n", kTables,
                before.keys, before.indexes, kTables * kRowsPerTable);

    YesSink sink;
    QElapsedTimer clock;
    clock.start();
    // Both folders are the temporary one, so what the run puts there is removed with it at the
    // end.
    const qz7::cleaner::CleanResult result =
        qz7::cleaner::runClean(text, {folder.path(), folder.path()}, sink);
    // Read before the connections are closed and the store is checked, so neither counts towards
    // the ten seconds.
    const double seconds = clock.nsecsElapsed() / 1e9;
    qz7::db::closeIdleConnections();

    const Counts after = keysAndIndexes(text);
    const bool intact = rowDigest(text) == rowsBefore;
    const bool done = result.outcome == qz7::cleaner::CleanResult::Outcome::Done;
    std::printf("  %d lines, %d removed: %.2f s; left %d keys, %d indexes; rows %s\n", sink.lines,
                result.removed, seconds, after.keys, after.indexes, intact ? "intact" : "CHANGED");
    // Speed alone is not enough: a run of 6 s that leaves one index, or changes a single digest
    // value, is missed.
    const bool met =
        done && seconds < kTargetSeconds && after.keys == 0 && after.indexes == 0 && intact;
    std::printf("target (< %.0f s, rows intact) %s\n", kTargetSeconds, met ? "met" : "missed");
    return met ? 0 : 1;
}
