/*
 * Runs one test against three catalogue readers, each opened by its own function on a source that
 * has a table named Customers. Asking for the text of a missing view, or of that table, must raise
 * the same error from each of them. SQLite and Access work on files in the test's folder, while
 * SQL Server is played by recorded answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "AccessFixtures.h"
#include "RecordedConnection.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/SqlServerCatalogue.h"
#include "db/Open.h"

using namespace qz7;
using catalogue::SchemaCatalogue;
using test::TempFolder;

namespace {

std::unique_ptr<SchemaCatalogue> sqliteSource(const TempFolder& folder) {
    const QString path = folder.file(QStringLiteral("source.db"));
    test::createSqliteFile(path, {QStringLiteral("CREATE TABLE Customers (CustNo INT)"),
                                  QStringLiteral("CREATE VIEW VCust AS SELECT * FROM Customers")});
    return catalogue::openCatalogue(
        db::open(QStringLiteral("Provider=SQLite;Data Source=") + path));
}

std::unique_ptr<SchemaCatalogue> jetSource(const TempFolder& folder) {
    const QString path = test::copyAccessFixture(folder, QStringLiteral("nwind.mdb"));
    // A null result tells the test to skip, as the sample database is not there.
    if (path.isEmpty()) return nullptr;
    return catalogue::openCatalogue(db::open(test::jetConnectionText(path)));
}

// One table, Customers, in the shape the SQL Server reader's queries return it.
std::unique_ptr<SchemaCatalogue> sqlServerSource(const TempFolder&) {
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 30));
    // Each answer pairs a piece of a query with its result rows. The last two have no rows, so the
    // table comes without keys or indexes.
    auto connection = std::make_shared<test::RecordedConnection>(
        db::Backend::Odbc, db::ServerKind::SqlServer,
        std::vector<test::RecordedConnection::Answer>{
            {QStringLiteral("m.definition"), {}, {{"Customers", 0, created, QVariant()}}},
            {QStringLiteral("FROM sys.columns c JOIN"),
             {},
             {{"Customers", "CustNo", 1, "int", 4, false, false, QVariant()}}},
            {QStringLiteral("FROM sys.key_constraints"), {}, {}},
            {QStringLiteral("FROM sys.indexes"), {}, {}}});
    return std::make_unique<catalogue::SqlServerCatalogue>(connection);
}

struct Reader {
    const char* name;
    std::function<std::unique_ptr<SchemaCatalogue>(const TempFolder&)> open;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter,
// instead of dumping the struct's bytes.
void PrintTo(const Reader& reader, std::ostream* out) {
    *out << reader.name;
}

const Reader kReaders[] = {
    {"Sqlite", sqliteSource},
    {"AccessJet", jetSource},
    {"SqlServer", sqlServerSource},
};

class NoSuchView : public ::testing::TestWithParam<Reader> {
protected:
    void TearDown() override {
        // The catalogue goes first so that its connection is no longer in use when the idle ones
        // are closed. Both steps come before the folder member is destroyed, which happens only
        // after TearDown().
        source.reset();
        db::closeIdleConnections();
    }

    TempFolder folder;
    std::unique_ptr<SchemaCatalogue> source;
};

// Every reader refuses a view it does not have, and a table asked for as a view, with the same
// number and a message naming the view.
TEST_P(NoSuchView, TheMessageNamesTheView) {
    source = GetParam().open(folder);
    if (!source) GTEST_SKIP() << test::kAccessFixturesAbsent;
    // Customers exists in all three sources, but as a table.
    for (const QString& view : {QStringLiteral("No Such View"), QStringLiteral("Customers")}) {
        SCOPED_TRACE(view.toStdString());
        try {
            source->viewText(view);
            // Reached only when viewText() returns; without it a reader that raises nothing would
            // pass.
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errc::kNoSuchView);
            EXPECT_EQ(e.text(), "The database has no view named \"" + view + "\".");
            EXPECT_FALSE(e.source().isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, NoSuchView, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& info) {
                             // Becomes part of the test's name, so reader names must be unique and
                             // free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

}  // namespace
