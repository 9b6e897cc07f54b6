/*
 * Checks the catalogue against real PostgreSQL, MySQL and Firebird databases that each hold the
 * same sales schema. The fixture makes a scratch database, runs the schema script in it and then
 * opens the catalogue on its connection text; the tests compare entries, columns, defaults, keys,
 * indexes and views with fixed expectations, and perServer and primaryName supply the values that
 * differ by server. DataHelper's count and lookup functions run against the same database. A last
 * test, outside the fixture, reads one PostgreSQL database through two drivers and compares the
 * results entry by entry.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CatalogueText.h"
#include "SalesSchema.h"
#include "TestServers.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"
#include "runtime/DataHelper.h"

using namespace qz7;
using catalogue::Entry;
using runtime::DataHelper;
using test::Server;

namespace {

// Each test gets a fresh database holding the sales schema and the catalogue read from it.
class ServerCatalogueTest : public ::testing::TestWithParam<Server> {
protected:
    // The schema script runs before the catalogue is opened, so the tables exist at whatever
    // moment the catalogue queries the server.
    void SetUp() override {
        database = std::make_unique<test::ScratchDatabase>(GetParam());
        database->run(test::salesSchema(GetParam()));
        source = catalogue::openCatalogue(db::open(database->connectionText()));
    }
    // The catalogue goes first because it was opened on a connection into the scratch database;
    // the database is released only when that user of it is gone.
    void TearDown() override {
        source.reset();
        database.reset();
    }
    // Turns a missing entry into an exception that carries its name, so the test ends with a
    // readable message instead of following a null pointer. Nothing is copied: the reference is to
    // the object the catalogue returned.
    const Entry& entry(const char* name) {
        const Entry* found = source->entry(QString::fromUtf8(name));
        if (!found) throw std::runtime_error(std::string("no entry ") + name);
        return *found;
    }
    // MySQL calls every primary key and its index PRIMARY.
    QString primaryName(const char* declared) const {
        return GetParam() == Server::MySql ? QStringLiteral("PRIMARY")
                                           : QString::fromUtf8(declared);
    }
    // Firebird is whatever is neither PostgreSQL nor MySQL, so a server added to the suite needs a
    // branch of its own here.
    QVariant perServer(const QVariant& postgres, const QVariant& mysql,
                       const QVariant& firebird) const {
        return GetParam() == Server::PostgreSql ? postgres
               : GetParam() == Server::MySql    ? mysql
                                                : firebird;
    }

    // Declared before source because members are destroyed in reverse order: even without TearDown
    // the catalogue would go before the database it reads.
    std::unique_ptr<test::ScratchDatabase> database;
    std::unique_ptr<catalogue::SchemaCatalogue> source;
};

// GoogleTest appends this text to each test's name, so it must differ for each server and hold
// only letters, digits and underscores.
std::string paramName(const ::testing::TestParamInfo<Server>& info) {
    return test::serverName(info.param);
}

// The whole list is compared, so a system table that slips through fails the test as surely as a
// missing entry. Tables and views are mixed in one order by character code: the apostrophe puts
// "Cust's Note" before "Customer", and capitals put "ZONE" before "Zone".
TEST_P(ServerCatalogueTest, EntriesComeByNameWithoutSystemObjects) {
    QStringList listed;
    for (const Entry& e : source->entries()) listed << e.type + u' ' + e.name;
    EXPECT_EQ(listed,
              QStringList({"TABLE Cust's Note", "TABLE Customer", "VIEW Note's View",
                           "TABLE OrderHead", "TABLE OrderLine", "VIEW VCustomer",
                           "VIEW VZoneCount", "VIEW VZoneCust", "TABLE ZONE", "TABLE Zone"}));
    // Only MySQL keeps creation dates, and only of tables.
    EXPECT_EQ(entry("Customer").dateCreated.isValid(), GetParam() == Server::MySql);
    EXPECT_FALSE(entry("VCustomer").dateCreated.isValid());
}

// The same columns come in two orders. CustNo is declared first but stands fifth in the
// collection, after CustActive, CustCode, CustCredit and CustName, so code that needs the declared
// order has to use columnRows.
TEST_P(ServerCatalogueTest, CollectionIsByNameAndColumnRowsByDeclaration) {
    EXPECT_EQ(test::columnNames(entry("Customer")),
              QStringList({"CustActive", "CustCode", "CustCredit", "CustName", "CustNo", "CustNote",
                           "CustRate", "CustSince", "CustSpare", "CustStamp", "CustZone"}));
    QStringList declared;
    int position = 0;
    for (const catalogue::ColumnRow& row : source->columnRows(QStringLiteral("Customer"))) {
        declared << row.columnName;
        // Ordinal positions start at 1 and rise by one with each row, so they give the declared
        // order without a gap.
        EXPECT_EQ(row.ordinalPosition, ++position);
    }
    EXPECT_EQ(declared,
              QStringList({"CustNo", "CustName", "CustNote", "CustCredit", "CustRate", "CustActive",
                           "CustSince", "CustStamp", "CustCode", "CustZone", "CustSpare"}));
    // Exact name first, then without regard to case; unknown names have no rows.
    EXPECT_EQ(source->columnRows(QStringLiteral("ZONE")).size(), 1u);
    // No table is spelled "orderhead", so the second, caseless pass finds OrderHead. For ZONE
    // above, the exact match settles it before Zone is considered.
    EXPECT_EQ(source->columnRows(QStringLiteral("orderhead")).size(), 3u);
    EXPECT_TRUE(source->columnRows(QStringLiteral("NoSuchTable")).empty());
}

TEST_P(ServerCatalogueTest, ColumnTypesSizesAndProperties) {
    struct Case {
        const char* table;
        const char* column;
        int type;
        qint64 size;
        std::optional<bool> nullable;  // views report nullability as each server sees it
        bool autoIncrement;
    };
    // Type and size have a single expected value for all three servers: each server's own type
    // names must end up as the same numbers, whichever one was read.
    const Case cases[] = {
        {"Customer", "CustNo", 3, 4, false, true},
        {"Customer", "CustName", 202, 50, false, false},
        {"Customer", "CustNote", 202, 40, true, false},
        {"Customer", "CustCredit", 3, 4, true, false},
        {"Customer", "CustRate", 131, 19, true, false},
        {"Customer", "CustActive", 11, 2, true, false},
        {"Customer", "CustSince", 133, 6, true, false},
        {"Customer", "CustStamp", 135, 16, true, false},
        {"Customer", "CustCode", 130, 8, true, false},
        {"OrderLine", "LineNo", 3, 4, false, false},
        {"Cust's Note", "Say \"Hi\"", 202, 10, true, false},
        {"VCustomer", "CustName", 202, 50, std::nullopt, false},
        {"VZoneCount", "Total", 20, 8, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const catalogue::Column* column = entry(c.table).column(QString::fromUtf8(c.column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->type, c.type);
        EXPECT_EQ(column->definedSize, c.size);
        // A case without a value skips this check. That applies to the two view columns,
        // VCustomer.CustName and VZoneCount.Total.
        if (c.nullable) {
            EXPECT_EQ(column->nullable(), *c.nullable);
        }
        // The property has to be present on ordinary columns too, with the value false; the next
        // check follows the pointer.
        ASSERT_NE(column->property(QStringLiteral("Autoincrement")), nullptr);
        EXPECT_EQ(column->property(QStringLiteral("Autoincrement"))->value.toBool(),
                  c.autoIncrement);
    }
}

// Literal defaults arrive as typed values: text without its quotes, whole numbers as qlonglong and
// 1.5 as double. Defaults that are expressions stay text in the server's own spelling, which is
// why only the date and time columns go through perServer.
TEST_P(ServerCatalogueTest, DefaultsAreValues) {
    const QString none = QStringLiteral("");
    const QList<QPair<const char*, QVariant>> cases{
        {"CustName", QStringLiteral("N/A")},
        {"CustNote", QStringLiteral("it's")},
        {"CustCredit", qlonglong(100)},
        {"CustRate", 1.5},
        {"CustActive", qlonglong(1)},
        {"CustSince", perServer(QStringLiteral("CURRENT_DATE"), QStringLiteral("curdate()"),
                                QStringLiteral("CURRENT_DATE"))},
        {"CustStamp",
         perServer(QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("current_timestamp()"),
                   QStringLiteral("CURRENT_TIMESTAMP"))},
        {"CustCode", none},
        {"CustSpare", none},
        {"CustNo", none},  // the generator of an autoincrement column is no default
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const catalogue::Property* property =
            entry("Customer").column(QString::fromUtf8(name))->property(QStringLiteral("Default"));
        ASSERT_NE(property, nullptr);
        // The text made by valueText names the type as well as the value, as in "qlonglong 1", so
        // a number that came back as a string would not match.
        EXPECT_EQ(test::valueText(property->value), test::valueText(expected));
    }
    // Every column of every entry carries the properties the generators read.
    for (const Entry& e : source->entries())
        for (const catalogue::Column& c : e.columns) {
            EXPECT_NE(c.property(QStringLiteral("Default")), nullptr) << c.name.toStdString();
            EXPECT_NE(c.property(QStringLiteral("Nullable")), nullptr) << c.name.toStdString();
        }
}

// A key reads as its type, name, related table and columns, where 1 is a primary, 2 a foreign and
// 3 a unique key. Foreign key columns are written as own=related, so "Zone(CustZone=ZoneCode)"
// says that CustZone refers to Zone.ZoneCode.
TEST_P(ServerCatalogueTest, KeysPrimaryFirstWithRelatedTablesAndOrderedColumns) {
    EXPECT_EQ(test::keyTexts(entry("Zone")),
              QStringList{"1 " + primaryName("pk_zone") + " (ZoneCode)"});
    EXPECT_EQ(test::keyTexts(entry("Customer")),
              QStringList({"1 " + primaryName("pk_customer") + " (CustNo)",
                           "2 fk_cust_zone Zone(CustZone=ZoneCode)", "3 uq_cust_code (CustCode)"}));
    EXPECT_EQ(test::keyTexts(entry("OrderHead")),
              QStringList({"1 " + primaryName("pk_orderhead") + " (OrdBranch,OrdNo)",
                           "2 fk_order_cust Customer(OrdCust=CustNo)"}));
    // Multi-column keys must keep their pairs in step. The self-referencing fk_line_parent matches
    // LineBranch and LineOrdNo with themselves and only LineParentNo with a different column,
    // LineNo, so a shifted pair would show.
    EXPECT_EQ(
        test::keyTexts(entry("OrderLine")),
        QStringList({"1 " + primaryName("pk_orderline") + " (LineBranch,LineOrdNo,LineNo)",
                     "2 fk_line_head OrderHead(LineBranch=OrdBranch,LineOrdNo=OrdNo)",
                     "2 fk_line_parent "
                     "OrderLine(LineBranch=LineBranch,LineOrdNo=LineOrdNo,LineParentNo=LineNo)"}));
    // ZONE and Zone differ only in case. Each must have just its own primary key, which fails if
    // keys are assigned to tables by a caseless comparison.
    EXPECT_EQ(test::keyTexts(entry("ZONE")),
              QStringList{"1 " + primaryName("pk_zone_flag") + " (ZoneFlag)"});
    EXPECT_TRUE(entry("VZoneCust").keys.isEmpty());
}

TEST_P(ServerCatalogueTest, IndexesIncludeThoseBackingKeys) {
    // Servers add indexes of their own (MySQL and Firebird for foreign keys); these must be there.
    const auto expectIndexes = [](const Entry& e, const QStringList& expected) {
        // Expected indexes must be present and further ones are tolerated, but none may be listed
        // twice: removeDuplicates returns how many strings it removed.
        QStringList actual = test::indexTexts(e);
        for (const QString& index : expected)
            EXPECT_TRUE(actual.contains(index))
                << index.toStdString() << " not in " << actual.join(", ").toStdString();
        EXPECT_EQ(actual.removeDuplicates(), 0);
    };
    expectIndexes(entry("Customer"), {primaryName("pk_customer") + " pk unique(CustNo)",
                                      "uq_cust_code unique(CustCode)", "ix_cust_name(CustName)"});
    expectIndexes(entry("OrderLine"),
                  {primaryName("pk_orderline") + " pk unique(LineBranch,LineOrdNo,LineNo)",
                   "ix_line_item(LineItem,LineNo)"});
    expectIndexes(entry("ZONE"), {primaryName("pk_zone_flag") + " pk unique(ZoneFlag)"});
    // ZONE has a primary key and no foreign key, so no server has a reason to add an index, and an
    // exact count is possible. An index of Zone credited to ZONE would make it 2.
    EXPECT_EQ(entry("ZONE").indexes.size(), 1);
    EXPECT_TRUE(entry("VCustomer").indexes.isEmpty());
}

TEST_P(ServerCatalogueTest, ViewsHaveTheirQueryTextAndCanBeRead) {
    // Servers may store a view's query rewritten, with other quoting and layout, so only two names
    // that must survive are looked for, not the whole text.
    const QString text = source->viewText(QStringLiteral("VZoneCust"));
    EXPECT_TRUE(text.contains(QLatin1String("VCustomer")) &&
                text.contains(QLatin1String("ZoneName")))
        << text.toStdString();
    // MySQL stores view queries with table names qualified by their database. Left in, the
    // qualifier would tie the text to this scratch database.
    EXPECT_FALSE(text.contains(database->name()));  // no database qualifier
    for (const Entry& e : source->entries())
        if (e.type == QLatin1String("VIEW")) {
            // The list includes "Note's View", so reading it also needs the name quoted properly,
            // with its space and apostrophe.
            EXPECT_NO_THROW(source->readAll(e.name)) << e.name.toStdString();
        }
    EXPECT_THROW(source->viewText(QStringLiteral("Customer")), db::Error);
    // The message has to name the view that could not be read, so the error is caught and its text
    // examined rather than only its type.
    try {
        source->readAll(QStringLiteral("No View"));
        ADD_FAILURE() << "a missing view was read";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("No View"))) << e.text().toStdString();
    }
}

TEST_P(ServerCatalogueTest, GetFieldCountAndFindFieldMatchNamesAsTheServerDoes) {
    const QString text = database->connectionText();
    const auto count = [&](const char* table) {
        return DataHelper::GetFieldCount(QString::fromUtf8(table), text, 0);
    };
    // A missing table gives -1, which keeps it apart from any real count.
    EXPECT_EQ(count("Customer"), 11);
    EXPECT_EQ(count("CUSTOMER"), 11);  // unquoted names fold; the catalogue keeps the exact one
    EXPECT_EQ(count("ZONE"), 1);       // an exact name wins over one that differs in case
    EXPECT_EQ(count("Cust's Note"), 2);
    EXPECT_EQ(count("VZoneCount"), 2);
    EXPECT_EQ(count("NoSuchTable"), -1);

    const db::ConnectionPtr connection = db::open(text);
    const auto find = [&](const char* column, const char* table) {
        return DataHelper::FindField(QString::fromUtf8(column), QString::fromUtf8(table),
                                     *connection, 0);
    };
    // The result is the column's position counted from 1 in declared order: CustName is 2 here
    // although it is fourth by name. A missing column and a missing table both give 0.
    EXPECT_EQ(find("CustName", "Customer"), 2);
    EXPECT_EQ(find("CUSTNAME", "customer"), 2);
    EXPECT_EQ(find("Say \"Hi\"", "Cust's Note"), 2);
    EXPECT_EQ(find("ZoneFlag", "ZONE"), 1);
    // ZONE matches exactly and has only ZoneFlag, so the answer is 0; the search does not go on to
    // the similarly named Zone.
    EXPECT_EQ(find("ZoneName", "ZONE"), 0);
    EXPECT_EQ(find("Nope", "Customer"), 0);
    EXPECT_EQ(find("CustName", "NoSuchTable"), 0);
}

// PostgreSQL refuses further statements in a transaction once one has failed, until it is rolled
// back. Looking up a missing table must therefore not leave a failed statement behind in the
// caller's transaction.
TEST_P(ServerCatalogueTest, FindFieldOfAMissingTableKeepsTheTransactionUsable) {
    const db::ConnectionPtr connection = db::open(database->connectionText());
    db::Transaction transaction(*connection);
    EXPECT_EQ(
        DataHelper::FindField(QStringLiteral("x"), QStringLiteral("NoSuchTable"), *connection, 0),
        0);
    // This insert is the proof: it can add its one row only if the transaction is still usable.
    // Both names are quoted because PostgreSQL and Firebird would otherwise fold their case and
    // miss ZONE and ZoneFlag.
    EXPECT_EQ(connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                      .arg(connection->quoteIdentifier(QStringLiteral("ZONE")),
                                           connection->quoteIdentifier(QStringLiteral("ZoneFlag"))),
                                  {7}),
              1);
    transaction.commit();
}

// Runs each TEST_P above once per server, with paramName supplying the readable suffix.
INSTANTIATE_TEST_SUITE_P(Servers, ServerCatalogueTest,
                         ::testing::Values(Server::PostgreSql, Server::MySql, Server::Firebird),
                         paramName);

// PostgreSQL through MSDASQL and its ODBC driver gives the catalogue QPSQL gives.
TEST(ServerCatalogueOdbc, PostgresThroughOdbcReadsLikeTheNativeDriver) {
    // Declared ahead of both catalogues so that it is destroyed after them.
    test::ScratchDatabase database(Server::PostgreSql);
    database.run(test::salesSchema(Server::PostgreSql));
    const QString odbc = test::odbcText(Server::PostgreSql, database.connectionText());
    const auto viaNative = catalogue::openCatalogue(db::open(database.connectionText()));
    const auto viaOdbc = catalogue::openCatalogue(db::open(odbc));
    // The loop uses one index for both lists, so unequal counts must stop the test here. The
    // column counts are asserted below for the same reason.
    ASSERT_EQ(viaOdbc->entryCount(), viaNative->entryCount());
    for (size_t i = 0; i < viaNative->entries().size(); ++i) {
        const Entry& expected = viaNative->entries()[i];
        const Entry& actual = viaOdbc->entries()[i];
        SCOPED_TRACE(expected.name.toStdString());
        EXPECT_EQ(actual.name + actual.type, expected.name + expected.type);
        EXPECT_EQ(test::keyTexts(actual), test::keyTexts(expected));
        EXPECT_EQ(test::indexTexts(actual), test::indexTexts(expected));
        ASSERT_EQ(actual.columns.size(), expected.columns.size());
        for (int c = 0; c < expected.columns.size(); ++c) {
            const catalogue::Column& want = expected.columns[c];
            const catalogue::Column& got = actual.columns[c];
            // Name, type, size and nullability are joined into one text, so a failure shows the
            // whole column on both sides.
            EXPECT_EQ(QStringLiteral("%1 %2 %3 %4")
                          .arg(got.name)
                          .arg(got.type)
                          .arg(got.definedSize)
                          .arg(got.nullable()),
                      QStringLiteral("%1 %2 %3 %4")
                          .arg(want.name)
                          .arg(want.type)
                          .arg(want.definedSize)
                          .arg(want.nullable()));
            EXPECT_EQ(test::valueText(got.property(QStringLiteral("Default"))->value),
                      test::valueText(want.property(QStringLiteral("Default"))->value));
        }
    }
    // The space and apostrophe in this name check the identifier quoting used over ODBC as well.
    EXPECT_NO_THROW(viaOdbc->readAll(QStringLiteral("Note's View")));
}

}  // namespace
