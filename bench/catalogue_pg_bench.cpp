// Reading the catalogue of a 2,000-table PostgreSQL database, and a whole `qz7 publish` of it,
// against pg_dump --schema-only of the same database, side by side in one run. Targets: the
// catalogue load at most twice pg_dump's time, the whole publish at most half of it.
// Needs the test server (QZ7_TEST_PG, from scripts/test-servers) and pg_dump on the PATH.
// Run: build/bench/catalogue_pg_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "catalogue/SchemaCatalogue.h"
#include "db/ConnectionText.h"
#include "db/Open.h"
#include "bench_timing.h"
#include "schema_generator.h"
#include "store/StoreAdmin.h"

namespace {

using qz7::bench::median;
using qz7::bench::timed;

// Both ratios are a median time divided by pg_dump's median, so they depend less on the machine's
// speed than limits in seconds would.
constexpr double kTargetRatio = 2.0;
constexpr double kPublishRatio = 0.5;
// An odd number, so the median is a round that was really measured: the third of five sorted
// times.
constexpr int kRounds = 5;

using qz7::db::ConnectionText;

// The generator writes SQLite's spelling; PostgreSQL calls its date-time type TIMESTAMP.
QStringList postgresStatements(const qz7::bench::SchemaShape& shape) {
    QStringList statements = qz7::bench::largeSourceStatements(shape);
    // The leading space limits the replacement to the word where it follows a space, as a column's
    // type does.
    for (QString& sql : statements)
        sql.replace(QLatin1String(" DATETIME"), QLatin1String(" TIMESTAMP"));
    return statements;
}

// The password travels in PGPASSWORD, which keeps it off the command line and spares pg_dump a
// prompt nobody would answer. The dump goes to /dev/null, so writing it to disk adds nothing to
// the time.
void pgDump(const ConnectionText& text) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), text.value(QStringLiteral("Password")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("pg_dump"),
                  {QStringLiteral("--schema-only"), QStringLiteral("-h"), text.dataSource(),
                   QStringLiteral("-p"), text.value(QStringLiteral("Port")), QStringLiteral("-U"),
                   text.value(QStringLiteral("User ID")), QStringLiteral("-d"),
                   text.value(QStringLiteral("Initial Catalog")), QStringLiteral("-f"),
                   QStringLiteral("/dev/null")});
    // The limit is in milliseconds, 600,000 being ten minutes. waitForFinished also returns false
    // when the program could not be started, so a missing pg_dump ends here too.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        throw qz7::db::Error(process.exitCode(),
                             QStringLiteral("pg_dump failed: ") + process.readAllStandardError(),
                             text.dataSource());
}

// A whole `qz7 publish --table` of the database into a script, as its own process; the connection
// text (it holds the password) goes through an owner-only file.
void publishRun(const QString& text, const QString& folder) {
    const QString connectionFile = folder + QStringLiteral("/connection.txt");
    QFile file(connectionFile);
    // The conditions run left to right: the permissions are narrowed before the text is written,
    // so the password is never in the file while others may read it. Truncate matters because each
    // round writes the same path again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(text.toUtf8()) < 0)
        throw qz7::db::Error(0, QStringLiteral("cannot write ") + connectionFile, connectionFile);
    // Closing flushes the text to disk before the child process reads it.
    file.close();
    QProcess process;
    // No environment is set here, so the child inherits this process's own, including the
    // QZ7_STORE_PASSWORD that run() sets beforehand.
    process.start(QStringLiteral(QZ7_PROGRAM),
                  {QStringLiteral("publish"), QStringLiteral("--connection-file"), connectionFile,
                   QStringLiteral("--store-folder"), folder, QStringLiteral("--table"), QStringLiteral("--out"),
                   folder + QStringLiteral("/published.sql")});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        throw qz7::db::Error(process.exitCode(),
                             QStringLiteral("qz7 publish failed: ") + process.readAllStandardError(),
                             text);
}

// Opens the catalogue inside this process, unlike the other two measurements, which include
// starting a program.
int catalogueLoad(const QString& text) {
    const auto catalogue = qz7::catalogue::openCatalogue(qz7::db::open(text));
    return catalogue->entryCount();
}

// Keeps one connection to the admin database for creating and dropping the bench database, since
// PostgreSQL cannot drop the database a session is connected to. Returns 0 only when both goals
// are met.
int run(const QString& adminText) {
    const ConnectionText admin = ConnectionText::parse(adminText);
    const QString database =
        QStringLiteral("qz7bench_%1").arg(QRandomGenerator::global()->generate() % 100000000u);
    ConnectionText bench = admin;
    bench.set(QStringLiteral("Initial Catalog"), database);
    const qz7::db::ConnectionPtr server = qz7::db::open(adminText);
    // This stands before the try on purpose: if the name is already taken, the error goes straight
    // to main and the DROP below never touches that database. template0 leaves out whatever was
    // added locally to template1.
    server->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(database));
    int status = 1;
    try {
        const qz7::bench::SchemaShape shape{2000, 3000, 300};
        std::printf("Creating %d tables, %d foreign keys, %d views in %s ...\n", shape.tables,
                    shape.foreignKeys, shape.views, qPrintable(database));
        qz7::bench::runUntilAllSucceed(*qz7::db::openUnpooled(bench.toString()), postgresStatements(shape));

        QTemporaryDir stores;
        // Must be the password given to initStores on the next line, because the publish process
        // opens those stores with it.
        qputenv("QZ7_STORE_PASSWORD", "bench-password");
        if (!qz7::store::initStores(stores.path(), QStringLiteral("bench-password"), false, false).ok)
            throw qz7::db::Error(0, QStringLiteral("the stores cannot be made"), stores.path());
        std::vector<double> dump, load, publish;
        int entries = 0;
        // The three measurements alternate within a round, so a slow spell of the machine or
        // server falls on all of them and not on one alone.
        for (int round = 0; round < kRounds; ++round) {
            dump.push_back(timed([&] { pgDump(bench); }));
            load.push_back(timed([&] { entries = catalogueLoad(bench.toString()); }));
            publish.push_back(timed([&] { publishRun(bench.toString(), stores.path()); }));
        }
        const double dumpSeconds = median(dump);
        // With medians of 1.2 s for pg_dump, 1.8 s for the load and 0.72 s for the publish, the
        // ratios are 1.5 (met) and 0.6 (missed), and the status stays 1.
        const double loadRatio = median(load) / dumpSeconds;
        const double publishRatio = median(publish) / dumpSeconds;
        std::printf("pg_dump --schema-only:        %.3f s (median of %d)\n", dumpSeconds, kRounds);
        std::printf("catalogue load (%d entries): %.3f s, %.2f of pg_dump (goal <= %.1f) %s\n", entries,
                    median(load), loadRatio, kTargetRatio, loadRatio <= kTargetRatio ? "met" : "missed");
        std::printf("qz7 publish --table:          %.3f s, %.2f of pg_dump (goal <= %.1f) %s\n",
                    median(publish), publishRatio, kPublishRatio, publishRatio <= kPublishRatio ? "met" : "missed");
        const bool met = loadRatio <= kTargetRatio && publishRatio <= kPublishRatio;
        std::printf("target %s\n", met ? "met" : "missed");
        status = met ? 0 : 1;
    } catch (const qz7::db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    }
    // Reached after a db::Error too, since the catch above only prints it. FORCE ends sessions
    // still connected to the database, such as pooled ones, which would otherwise make the DROP
    // fail.
    server->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString adminText = qEnvironmentVariable("QZ7_TEST_PG");
    // An unset variable and an empty one both give an empty string and end here.
    if (adminText.isEmpty()) {
        std::fprintf(
            stderr,
            "QZ7_TEST_PG is not set: start the test servers (scripts/test-servers start)\n");
        return 1;
    }
    // Catches what run() does not handle itself: errors from connecting and from creating or
    // dropping the database.
    try {
        return run(adminText);
    } catch (const qz7::db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
