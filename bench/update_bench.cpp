// The copy engine between two stores with 100,000 commands:
//  - the target lacks every one of them: copied (looked up, numbered, inserted) under 5 s;
//  - the target has every one of them: checked (looked up, nothing written) under 3 s.
// Times are the median of three runs on fresh targets, the stores' key derivation included.
// Run: build/bench/update_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "store/StoreConnection.h"
#include "store/StoreSchema.h"
#include "update/UpdateRun.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;
constexpr double kCopyTargetSeconds = 5.0;
constexpr double kCheckTargetSeconds = 3.0;
const QString kPassword = QStringLiteral("update-bench");

class QuietSink : public qz7::update::UpdateSink {
public:
    void progressMaximum(int) override {}
    void progressValue(int) override {}
    void busy(bool) override {}
    void message(const QString& text, bool error) override {
        if (error) std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

// A command store; with rows, it holds kRows commands with the rest of a command's columns.
QString commandStore(const QString& path, bool withRows) {
    auto store = std::make_unique<qz7::db::SqlCipherConnection>(
        path, kPassword, qz7::db::SqlCipherConnection::Mode::CreateNew);
    for (const QString& statement : qz7::store::schemaStatements(qz7::store::StoreKind::CommandStore))
        store->execute(statement);
    if (withRows) {
        store->begin();
        for (int i = 0; i < kRows; ++i)
            store->execute(QStringLiteral("INSERT INTO QZ7TCommand (TCmdID, TCmdAlias, TCmdName, "
                                          "TCmdName2, TCmdTCmGAlias, TCmdForm, TCmdSort) "
                                          "VALUES (?, ?, ?, ?, 'SAL', ?, ?)"),
                           {i + 1, QStringLiteral("CMD%1").arg(i, 6, 10, QChar(u'0')),
                            QStringLiteral("Command %1").arg(i), QStringLiteral("คำสั่ง %1").arg(i),
                            QStringLiteral("frmCommand%1").arg(i), i % 50});
        store->commit();
    }
    return qz7::store::StoreConnectionString(path, kPassword);
}

double seconds(const qz7::update::UpdateOptions& options, int expectedAdded) {
    QuietSink sink;
    QElapsedTimer timer;
    timer.start();
    const qz7::update::UpdateResult result = qz7::update::runUpdate(options, sink);
    const double elapsed = timer.nsecsElapsed() / 1e9;
    if (!result.ok || result.total() != expectedAdded) {
        std::fprintf(stderr, "unexpected result: %s\n", qPrintable(qz7::update::rowsText(result.added)));
        return 1e9;
    }
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("Creating a store of %d commands ...\n", kRows);
    qz7::update::UpdateOptions options;
    options.mode = qz7::update::Mode::CommandStore;
    options.fromText = commandStore(folder.filePath(QStringLiteral("from.dat")), true);
    options.groups.set(qz7::update::Group::Report);

    std::vector<double> copies;
    std::vector<double> checks;
    for (int round = 0; round < kRounds; ++round) {
        options.toText = commandStore(folder.filePath(QStringLiteral("to%1.dat").arg(round)), false);
        copies.push_back(seconds(options, kRows));
        checks.push_back(seconds(options, 0));  // the same target, now holding every command
        qz7::db::closeIdleConnections();
    }
    const double copy = median(copies);
    const double check = median(checks);
    const bool met = copy < kCopyTargetSeconds && check < kCheckTargetSeconds;
    std::printf("copy %d missing commands: %.3f s (target < %.1f s)\n", kRows, copy, kCopyTargetSeconds);
    std::printf("check %d present commands: %.3f s (target < %.1f s)\n", kRows, check, kCheckTargetSeconds);
    std::printf("%s\n", met ? "targets met" : "targets missed");
    return met ? 0 : 1;
}
