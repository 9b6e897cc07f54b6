#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "publisher/KeyScript.h"

using namespace qz7;
using publisher::buildKeyScripts;
using publisher::ConstraintNames;
using publisher::KeyScripts;
using publisher::PublishOptions;
using test::intColumn;
using test::MemoryCatalogue;
using test::textColumn;

namespace {

KeyScripts keysOf(const catalogue::Entry& table, MemoryCatalogue& catalogue, const PublishOptions& options = {}) {
    ConstraintNames names;
    return buildKeyScripts(table, catalogue, options, names);
}

catalogue::Entry parent() {
    return test::table(QStringLiteral("Parent"), {intColumn(QStringLiteral("p1")), textColumn(QStringLiteral("p2"), 10)},
                       {test::primaryKey({QStringLiteral("p1"), QStringLiteral("p2")})});
}

// A child with a primary key, a composite foreign key to Parent, a unique key and four indexes:
// two on key columns (one in another letter case), one starting with a key column, one free.
catalogue::Entry child() {
    return test::table(
        QStringLiteral("Child"),
        {intColumn(QStringLiteral("ChildNo")), intColumn(QStringLiteral("c1")), textColumn(QStringLiteral("c2"), 10),
         textColumn(QStringLiteral("Name"), 50)},
        {test::primaryKey({QStringLiteral("ChildNo")}),
         test::foreignKey(QStringLiteral("FK_Child_Parent"), QStringLiteral("Parent"),
                          {{QStringLiteral("c1"), QStringLiteral("p1")}, {QStringLiteral("c2"), QStringLiteral("p2")}}),
         test::uniqueKey(QStringLiteral("UQ_Name"), {QStringLiteral("Name")})},
        {test::index(QStringLiteral("PrimaryKey"), {QStringLiteral("ChildNo")}),
         test::index(QStringLiteral("IX_C"), {QStringLiteral("C1"), QStringLiteral("C2")}),
         test::index(QStringLiteral("IX_NameNo"), {QStringLiteral("Name"), QStringLiteral("ChildNo")}),
         test::index(QStringLiteral("IX_Name"), {QStringLiteral("Name")})});
}

PublishOptions options(bool pk, bool fk, bool index, bool pkField = true, bool fkField = true) {
    PublishOptions o;
    o.primaryKey = pk;
    o.foreignKey = fk;
    o.index = index;
    o.pkField = pkField;
    o.fkField = fkField;
    return o;
}

}  // namespace

TEST(KeyScriptTest, AbcdPrimaryKeyWithColumnFixes) {
    const catalogue::Entry abcd =
        test::table(QStringLiteral("ABCD"), {intColumn(QStringLiteral("ABCDNo")), intColumn(QStringLiteral("ABCDLine"))},
                    {test::primaryKey({QStringLiteral("ABCDNo"), QStringLiteral("ABCDLine")})});
    MemoryCatalogue catalogue({abcd});
    const KeyScripts scripts = keysOf(abcd, catalogue);
    EXPECT_EQ(scripts.key, test::expectedScript(QStringLiteral("abcd_primary_key.sql")));
    EXPECT_TRUE(scripts.foreign.isEmpty());
    EXPECT_TRUE(scripts.index.isEmpty());
    EXPECT_TRUE(scripts.dependencies.isEmpty());
}

TEST(KeyScriptTest, CompositeForeignKeyReferencesTheParentsPrimaryKey) {
    MemoryCatalogue catalogue({parent(), child()});
    const KeyScripts scripts = keysOf(child(), catalogue);
    EXPECT_EQ(scripts.foreign, test::expectedScript(QStringLiteral("composite_foreign_key.sql")));
    EXPECT_EQ(scripts.dependencies, QStringList{QStringLiteral("Parent")});
}

TEST(KeyScriptTest, OnlyTheIndexFreeOfKeyColumnsIsWritten) {
    MemoryCatalogue catalogue({parent(), child()});
    EXPECT_EQ(keysOf(child(), catalogue).index, QStringLiteral("\r\nCREATE  INDEX IX_Name ON Child(Name)\r\nGO\r\n"));
}

TEST(KeyScriptTest, OptionsDecideWhatIsGenerated) {
    struct Case {
        const char* what;
        PublishOptions options;
        bool statements;      // all three kinds generated
        int keyFixes;         // ALTER COLUMN statements in the key text
        int foreignFixes;     // ... and in the foreign-key text
        QStringList dependencies;
    };
    const QStringList foreignOnly{QStringLiteral("Parent")};
    const Case cases[] = {
        {"all three off", options(false, false, false), false, 0, 0, {QStringLiteral("Parent"), QString()}},
        {"only primary key", options(true, false, false), true, 1, 2, foreignOnly},
        {"only foreign key", options(false, true, false), true, 1, 2, foreignOnly},
        {"only index", options(false, false, true), true, 1, 2, foreignOnly},
        {"primary-key fix off", options(true, true, true, false, true), true, 0, 2, foreignOnly},
        {"foreign-key fix off", options(true, true, true, true, false), true, 1, 0, foreignOnly},
    };
    const QString fix = QStringLiteral("ALTER COLUMN");
    for (const Case& c : cases) {
        MemoryCatalogue catalogue({parent(), child()});
        const KeyScripts scripts = keysOf(child(), catalogue, c.options);
        EXPECT_EQ(scripts.key.contains(QStringLiteral("PRIMARY KEY CLUSTERED")), c.statements) << c.what;
        EXPECT_EQ(scripts.foreign.contains(QStringLiteral("FOREIGN KEY")), c.statements) << c.what;
        EXPECT_EQ(scripts.index.contains(QStringLiteral("CREATE  INDEX")), c.statements) << c.what;
        EXPECT_EQ(scripts.key.count(fix), c.keyFixes) << c.what;
        EXPECT_EQ(scripts.foreign.count(fix), c.foreignFixes) << c.what;
        EXPECT_EQ(scripts.dependencies, c.dependencies) << c.what;
    }
}

TEST(KeyScriptTest, ReferencedColumnsWithoutTheReferencedPrimaryKey) {
    struct Case {
        const char* what;
        std::vector<catalogue::Entry> others;
        QString relatedTable;
        QString referenced;
    };
    const catalogue::Entry keyless = test::table(QStringLiteral("Keyless"), {intColumn(QStringLiteral("k1"))});
    const Case cases[] = {
        {"table found", {parent()}, QStringLiteral("Parent"), QStringLiteral("p1,p2")},
        {"table not in the catalogue", {parent()}, QStringLiteral("Elsewhere"), QStringLiteral("r1,[r 2]")},
        {"name differs in letter case", {parent()}, QStringLiteral("PARENT"), QStringLiteral("r1,[r 2]")},
        {"table without primary key", {keyless}, QStringLiteral("Keyless"), QStringLiteral("r1,[r 2]")},
    };
    for (const Case& c : cases) {
        const catalogue::Entry table = test::table(
            QStringLiteral("T"), {intColumn(QStringLiteral("c1")), intColumn(QStringLiteral("c2"))},
            {test::foreignKey(QStringLiteral("FK_T"), c.relatedTable,
                              {{QStringLiteral("c1"), QStringLiteral("r1")}, {QStringLiteral("c2"), QStringLiteral("r 2")}})});
        MemoryCatalogue catalogue(c.others);
        const QString references = QStringLiteral(") REFERENCES ") + c.relatedTable + QStringLiteral(" (\r\n") +
                                   c.referenced + QStringLiteral("\r\n) ON UPDATE CASCADE");
        EXPECT_TRUE(keysOf(table, catalogue).foreign.contains(references)) << c.what;
    }
}

TEST(KeyScriptTest, NamesSqlServerCannotTakeBareAreDelimited) {
    const catalogue::Entry details = test::table(
        QStringLiteral("Order Details"),
        {intColumn(QStringLiteral("Order ID")), intColumn(QStringLiteral("Key")),
         test::column(QStringLiteral("Unit]Price"), catalogue::ado::kDouble), textColumn(QStringLiteral("Remark"), 50)},
        {test::primaryKey({QStringLiteral("Order ID"), QStringLiteral("Key")}),
         test::foreignKey(QStringLiteral("FK Order"), QStringLiteral("Order"), {{QStringLiteral("Order ID"), QString()}})},
        {test::index(QStringLiteral("IX Price"), {QStringLiteral("Unit]Price"), QStringLiteral("Remark")})});
    const catalogue::Entry order = test::table(QStringLiteral("Order"), {intColumn(QStringLiteral("Order ID"))},
                                               {test::primaryKey({QStringLiteral("Order ID")})});
    MemoryCatalogue catalogue({order, details});
    const KeyScripts scripts = keysOf(details, catalogue, options(true, true, true, false, true));
    EXPECT_EQ(scripts.key + scripts.foreign + scripts.index, test::expectedScript(QStringLiteral("bracketed_keys.sql")));
}

TEST(KeyScriptTest, PrimaryKeyNameTakenEarlierInTheRunIsNamedAfterItsTable) {
    struct Step {
        catalogue::Entry table;
        QString constraint;  // the line naming the primary key
    };
    const auto keyedTable = [](const QString& name, const QString& firstColumn, const QList<catalogue::Key>& more = {}) {
        QList<catalogue::Key> keys{test::primaryKey({firstColumn})};
        keys += more;
        return test::table(name, {intColumn(firstColumn), intColumn(QStringLiteral("Other"))}, keys);
    };
    const Step steps[] = {
        // The ERP's prefixed key columns never collide, so their names stay as they are.
        {keyedTable(QStringLiteral("ABCD"), QStringLiteral("ABCDNo")), QStringLiteral("CONSTRAINT ABCDNo ")},
        {keyedTable(QStringLiteral("ABCE"), QStringLiteral("ABCENo")), QStringLiteral("CONSTRAINT ABCENo ")},
        {keyedTable(QStringLiteral("First"), QStringLiteral("ID")), QStringLiteral("CONSTRAINT ID ")},
        {keyedTable(QStringLiteral("Second"), QStringLiteral("id")), QStringLiteral("CONSTRAINT PK_Second ")},
        {keyedTable(QStringLiteral("Order Lines"), QStringLiteral("ID")), QStringLiteral("CONSTRAINT [PK_Order Lines] ")},
        // A foreign key's name is taken as well.
        {keyedTable(QStringLiteral("Third"), QStringLiteral("ThirdNo"),
                    {test::foreignKey(QStringLiteral("LinkNo"), QStringLiteral("First"), {{QStringLiteral("Other"), QString()}})}),
         QStringLiteral("CONSTRAINT ThirdNo ")},
        {keyedTable(QStringLiteral("Fourth"), QStringLiteral("LinkNo")), QStringLiteral("CONSTRAINT PK_Fourth ")},
    };
    std::vector<catalogue::Entry> entries;
    for (const Step& step : steps) entries.push_back(step.table);
    MemoryCatalogue catalogue(entries);
    ConstraintNames names;
    for (const Step& step : steps) {
        const KeyScripts scripts = buildKeyScripts(step.table, catalogue, PublishOptions{}, names);
        EXPECT_TRUE(scripts.key.contains(QStringLiteral("\r\n") + step.constraint + QStringLiteral("PRIMARY KEY")))
            << step.table.name.toStdString() << ": " << scripts.key.toStdString();
    }
}
