// One scheduler tick over 1,000 tasks of which 10 are due, each due task run through the task
// run (stamp, lookups, alert row) without the pop-up. Target: under 50 ms of CPU per tick.
// Run: build/bench/alerter_tick_bench
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include "KeptConnections.h"
#include "bench_verdict.h"
#include "SchedulerTick.h"
#include "TaskRun.h"
#include "db/Open.h"
#include "db/sqlcipher/SqlCipherConnection.h"
#include "crypto/TextCipher.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

namespace {

using namespace qz7;

constexpr int kTasks = 1000;
constexpr int kDueEvery = 100;  // every hundredth task is due: 10 of 1,000

// The schema goes in before the rows, which insert into its tables. The connection closes on
// return, so the finished file can be reopened with the same password.
void createStore(const QString& path, store::StoreKind kind, const QStringList& rows) {
    db::SqlCipherConnection create(path, store::StorePassword(), db::SqlCipherConnection::Mode::CreateNew);
    for (const QString& sql : store::schemaStatements(kind)) create.execute(sql);
    for (const QString& sql : rows) create.execute(sql);
}

// Members are initialised in declaration order before the constructor body runs, so the body can
// already use `dir` and `now`; `kept` is filled last, once the three stores exist.
struct AlerterFolder {
    AlerterFolder() {
        const QDir folder(dir.path());
        createStore(folder.filePath(store::kConfigStore), store::StoreKind::Config,
                    {QStringLiteral("INSERT INTO QZ7TDataSource (TDTSID, TDTSName) VALUES (1, 'Siam'), (2, 'Lanna')")});
        createStore(folder.filePath(store::kCommandStore), store::StoreKind::CommandStore,
                    {QStringLiteral("INSERT INTO QZ7TCommand (TCmdID, TCmdAlias, TCmdName) "
                                    "VALUES (2, 'PURPOAPPROVE', 'Purchase Order Approval')")});
        createStore(folder.filePath(store::kAlerterStore), store::StoreKind::Alerter, {});
        db::SqlCipherConnection tasks(folder.filePath(store::kAlerterStore), store::StorePassword());
        tasks.begin();
        // Enciphered under the same store password that runTask is given later; one cipher text
        // serves all the rows.
        const QString password = crypto::encipherText(QStringLiteral("Po@2024"), store::StorePassword());
        // Task 100 gets data source 100 % 2 + 1 = 1 and an interval of 1.0; task 101 gets data
        // source 2 and 60.0.
        for (int id = 1; id <= kTasks; ++id)
            tasks.execute(QStringLiteral("INSERT INTO QZ7TAlerterTask (TALTID, TALTTDTSID, TALTUserName, "
                                         "TALTUserPassword, TALTEvery, TALTLastRun, TALTRunCount) "
                                         "VALUES (?, ?, 'somchai', ?, ?, ?, 0)"),
                          {id, id % 2 + 1, password, id % kDueEvery == 0 ? 1.0 : 60.0, now});
        tasks.commit();
        kept = alerter::buildKeptConnections(dir.path());
    }

    // The due tasks ran an hour ago; the others a moment ago.
    void makeDue() {
        db::open(kept.AlerterConnection)
            ->execute(QStringLiteral("UPDATE QZ7TAlerterTask SET TALTLastRun = ? WHERE TALTID % ? = 0"),
                      {now.addSecs(-3600), kDueEvery});
    }

    QTemporaryDir dir;
    // Read once and kept: the stored last runs, the tick's clock and runTask share this moment, so
    // time passing during the benchmark cannot change which tasks are due.
    QDateTime now = QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec());
    alerter::KeptConnections kept;
};

void BM_SchedulerTick(benchmark::State& state) {
    AlerterFolder folder;
    int runs = 0;
    alerter::SchedulerTick tick([&] { return folder.now; }, [&](qint32 id) {
        const auto run = alerter::runTask(id, folder.kept, folder.now, store::StorePassword());
        benchmark::DoNotOptimize(run);
        ++runs;
    });
    folder.makeDue();
    tick.tick(folder.kept.AlerterConnection);  // the first opens of the stores pay their keys
    for (auto _ : state) {
        state.PauseTiming();
        // A run stamps its task, which then is no longer due, so every iteration has to set the
        // last runs back. The update stays outside the timed part.
        folder.makeDue();
        runs = 0;
        state.ResumeTiming();
        tick.tick(folder.kept.AlerterConnection);
    }
    // `runs` is zeroed in each iteration, so this checks the last one: 1000 / 100 = 10.
    if (runs != kTasks / kDueEvery) state.SkipWithError("not every due task ran");
    state.counters["due tasks"] = runs;
    // Ends the pooled connections before `folder` goes out of scope and removes the store files.
    db::closeIdleConnections();
}
BENCHMARK(BM_SchedulerTick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The name must equal the registered one, or the goal counts as missed; `true` picks CPU time.
    return qz7::bench::runWithVerdict(argc, argv, {{"BM_SchedulerTick", 50, true, "ms"}});
}
