// Whole `qz7 publish` runs on generated SQLite sources, each in a process of its own: its wall
// time and its peak resident memory. Goals:
//   - 20,000 tables, 30,000 foreign keys, 3,000 views: under 5 s and under 150 MB;
//   - the time per table at 1,000, 5,000 and 20,000 tables within 30 % of each other;
//   - a 5,000-table foreign-key chain (update cascades to check along it), created in name order
//     and in reverse name order: each under 1 s;
//   - Northwind as an Access file (nwind.mdb of the shared fixtures, QZ7_FIXTURES or
//     ../shared/fixtures; left out with a message when absent): under 0.3 s.
// Every figure printed is checked against its goal; the verdict says "met" or "missed".
// Run: build/bench/publish_run_bench [ROUNDS]  (median of ROUNDS runs each, default 3)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "schema_generator.h"
#include "store/StoreAdmin.h"

extern char** environ;

namespace {

constexpr double kLargeSeconds = 5.0;
constexpr long kLargeMegabytes = 150;
constexpr double kChainSeconds = 1.0;
constexpr double kPerTableSpread = 0.30;
constexpr double kAccessSeconds = 0.3;

struct Run {
    double seconds = 0;
    long megabytes = 0;
    bool ok = false;
};

// One `qz7 publish` of the source (a SQLite file, or an Access file by its extension) into a
// script, in a child process; its peak resident memory comes from the child's own resource usage.
Run publishOnce(const QString& source, const QString& storeFolder, const QString& out) {
    const QString provider = source.endsWith(QLatin1String(".mdb")) ? QStringLiteral("Microsoft.Jet.OLEDB.4.0")
                                                                     : QStringLiteral("SQLite");
    const std::vector<std::string> args{QZ7_PROGRAM,
                                        "publish",
                                        "--connection",
                                        ("Provider=" + provider + ";Data Source=" + source).toStdString(),
                                        "--store-folder",
                                        storeFolder.toStdString(),
                                        "--table",
                                        "--out",
                                        out.toStdString()};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    run.seconds = qz7::bench::timed([&] {
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            wait4(child, &status, 0, &usage);
    });
    posix_spawn_file_actions_destroy(&actions);
    run.ok = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.megabytes = usage.ru_maxrss / 1024;  // kilobytes on Linux
    return run;
}

// The median time and the largest memory of `rounds` runs.
Run publishRounds(const QString& source, const QString& storeFolder, int rounds) {
    std::vector<double> seconds;
    Run result{0, 0, true};
    for (int i = 0; i < rounds; ++i) {
        const Run run = publishOnce(source, storeFolder, storeFolder + QStringLiteral("/published.sql"));
        seconds.push_back(run.seconds);
        result.megabytes = std::max(result.megabytes, run.megabytes);
        result.ok = result.ok && run.ok;
    }
    result.seconds = qz7::bench::median(seconds);
    return result;
}

bool report(const char* what, bool met) {
    std::printf("  %-58s %s\n", what, met ? "met" : "missed");
    return met;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    const QString password = QStringLiteral("bench-password");
    qputenv("QZ7_STORE_PASSWORD", password.toUtf8());
    if (!qz7::store::initStores(folder.path(), password, false, false).ok) {
        std::fprintf(stderr, "the stores cannot be created in %s\n", qPrintable(folder.path()));
        return 1;
    }
    bool met = true;

    std::printf("qz7 publish --table, median of %d runs, peak RSS of the largest:\n", rounds);
    const int sizes[] = {1000, 5000, 20000};
    std::vector<double> perTable;
    Run largest;
    for (int tables : sizes) {
        const QString source = folder.filePath(QStringLiteral("large%1.db").arg(tables));
        qz7::bench::createLargeSource(source, {tables, tables * 3 / 2, tables * 3 / 20});
        // Not counted: the first run of the program and the first publish into the stores.
        if (tables == sizes[0]) publishRounds(source, folder.path(), 1);
        const Run run = publishRounds(source, folder.path(), rounds);
        met = met && run.ok;
        perTable.push_back(run.seconds / tables * 1000.0);
        std::printf("  %6d tables / %6d foreign keys / %5d views: %6.2f s, %4ld MB, %.3f ms a table%s\n",
                    tables, tables * 3 / 2, tables * 3 / 20, run.seconds, run.megabytes, perTable.back(),
                    run.ok ? "" : " (the run failed)");
        largest = run;
    }
    std::vector<Run> chains;
    for (const auto order : {qz7::bench::ChainOrder::NameOrder, qz7::bench::ChainOrder::ReverseNameOrder}) {
        const bool named = order == qz7::bench::ChainOrder::NameOrder;
        const QString source = folder.filePath(named ? QStringLiteral("chain.db") : QStringLiteral("chain-reverse.db"));
        qz7::bench::createChain(source, 5000, order);
        chains.push_back(publishRounds(source, folder.path(), rounds));
        std::printf("  5,000-table chain created in %-20s %6.2f s, %4ld MB%s\n",
                    named ? "name order:" : "reverse name order:", chains.back().seconds,
                    chains.back().megabytes, chains.back().ok ? "" : " (the run failed)");
    }

    QString fixtures = qEnvironmentVariable("QZ7_FIXTURES");
    if (fixtures.isEmpty()) fixtures = QStringLiteral(QZ7_SOURCE_DIR "/../shared/fixtures");
    const QString northwind = fixtures + QStringLiteral("/access/nwind.mdb");
    std::optional<Run> access;
    if (QFileInfo::exists(northwind)) {
        access = publishRounds(northwind, folder.path(), rounds);
        std::printf("  Access nwind.mdb:                                %6.2f s, %4ld MB%s\n", access->seconds,
                    access->megabytes, access->ok ? "" : " (the run failed)");
    } else {
        std::printf("  Access nwind.mdb: left out, %s is missing\n", qPrintable(northwind));
    }

    const auto [least, most] = std::minmax_element(perTable.begin(), perTable.end());
    const double spread = *most / *least - 1.0;
    std::printf("  time per table from %.3f to %.3f ms (%.0f %% apart)\n", *least, *most, spread * 100);
    std::printf("verdict:\n");
    met = report("every run succeeded", met && chains[0].ok && chains[1].ok && (!access || access->ok)) && met;
    met = report("20,000 tables < 5 s", largest.seconds < kLargeSeconds) && met;
    met = report("20,000 tables < 150 MB", largest.megabytes < kLargeMegabytes) && met;
    met = report("time per table within 30 % at 1,000 / 5,000 / 20,000 tables", spread <= kPerTableSpread) && met;
    met = report("chain in name order < 1 s", chains[0].seconds < kChainSeconds) && met;
    met = report("chain in reverse name order < 1 s", chains[1].seconds < kChainSeconds) && met;
    if (access) met = report("Access nwind.mdb < 0.3 s", access->seconds < kAccessSeconds) && met;
    std::printf("target %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
