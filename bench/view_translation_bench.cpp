// The views of Northwind and the other Access fixtures, and Sakila's and Chinook's views from
// SQLite, PostgreSQL and MySQL, read into the query tree and written as T-SQL, all of them once
// per iteration. Target: under 50 ms of CPU time for the whole set (the machine is shared).
// Run: build/bench/view_translation_bench (QZ7_FIXTURES names the shared fixtures folder)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench_verdict.h"
#include "catalogue/JetCatalogue.h"
#include "db/Open.h"
#include "sqltext/TsqlViewQuery.h"

namespace {

using qz7::sqltext::SqlDialect;

struct View {
    QString query;
    SqlDialect dialect;
};

QString fixturesFolder() {
    QString folder = qEnvironmentVariable("QZ7_FIXTURES");
    if (folder.isEmpty()) folder = QDir(QStringLiteral(QZ7_SOURCE_DIR)).filePath(QStringLiteral("../shared/fixtures"));
    return QDir(folder).absolutePath();
}

void addSchemaViews(QVector<View>& views, const QString& file, SqlDialect dialect) {
    QFile in(fixturesFolder() + QStringLiteral("/realworld/") + file);
    // A script that cannot be opened adds no views and is not reported; the "views" counter of the
    // benchmark shows the smaller set.
    if (!in.open(QIODevice::ReadOnly)) return;
    // The lazy match ends at the first semicolon followed by a line break, so a semicolon in
    // mid-line does not cut a query short. The name must be one run of non-space characters and
    // the body must start with SELECT; other forms of view are passed over.
    static const QRegularExpression view(QStringLiteral("CREATE\\s+VIEW\\s+\\S+\\s+AS\\s+(SELECT.*?);\\s*\\n"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(in.readAll());
    for (auto it = view.globalMatch(text); it.hasNext();) views.append({it.next().captured(1), dialect});
}

void addAccessViews(QVector<View>& views, const QTemporaryDir& copies) {
    const QDir access(fixturesFolder() + QStringLiteral("/access"));
    for (const QString& name : access.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        // The database is opened from a copy, so the shared fixture itself is not touched.
        const QString copy = copies.filePath(name);
        QFile::copy(access.filePath(name), copy);
        // QFile::copy carries the permissions over, so a read-only fixture would give a read-only
        // copy.
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // One refused file must not stop the others. Views appended before an exception stay in
        // the set.
        try {
            qz7::catalogue::JetCatalogue catalogue(
                qz7::db::open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + copy));
            for (const auto& entry : catalogue.entries())
                if (entry.type == QLatin1String("VIEW")) views.append({catalogue.viewText(entry.name), SqlDialect::Access});
        } catch (...) {
            // A file the Jet reader refuses (a password-protected one) has no views to time.
        }
    }
}

QVector<View> allViews() {
    // The copies must exist while the view texts are read. The result holds only strings, so the
    // folder can go when this function returns.
    QTemporaryDir copies;
    QVector<View> views;
    addAccessViews(views, copies);
    for (const char* engine : {"sakila-", "chinook-"}) {
        const QDir realworld(fixturesFolder() + QStringLiteral("/realworld"));
        for (const QString& file : realworld.entryList({QString::fromUtf8(engine) + QStringLiteral("*.sql")})) {
            // The file name alone decides the dialect: "postgres" is looked for first, then
            // "mysql", and a name with neither is read as SQLite.
            const SqlDialect dialect = file.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ? SqlDialect::PostgreSql
                                       : file.contains(QLatin1String("mysql"), Qt::CaseInsensitive)  ? SqlDialect::MySql
                                                                                                      : SqlDialect::Sqlite;
            addSchemaViews(views, file, dialect);
        }
    }
    return views;
}

void BM_TranslateEveryViewToTsql(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count. The
    // static keeps the set from being loaded again, and loading before the loop keeps it out of
    // the measured time.
    static const QVector<View> views = allViews();
    int translated = 0;
    for (auto _ : state) {
        // Reset in each iteration, so that the counter describes one pass over the set, however
        // many iterations ran.
        translated = 0;
        for (const View& view : views) translated += qz7::sqltext::tsqlViewQuery(view.query, view.dialect).translated();
        // Uses the sum, so the compiler cannot drop the translations as dead work.
        benchmark::DoNotOptimize(translated);
    }
    state.counters["views"] = static_cast<double>(views.size());
    state.counters["translated"] = translated;
}
BENCHMARK(BM_TranslateEveryViewToTsql)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return qz7::bench::runWithVerdict(argc, argv, {{"BM_TranslateEveryViewToTsql", 50, true, "ms"}});
}
