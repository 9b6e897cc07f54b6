/*
 * Checks the SQL Server scripts for primary keys, foreign keys and indexes that are built from
 * catalogue tables. Each test puts small tables into an in-memory catalogue, passes one table at a
 * time to buildKeyScripts and compares the returned text, dependencies and lists of omissions. The
 * catalogue lets a foreign key find the table it refers to. Two objects carry state from table to
 * table, the constraint names already taken and the cascade paths already made, so tests about
 * clashes share them across a run and depend on table order.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include "ScriptTestSupport.h"
#include "publisher/KeyScript.h"

using namespace qz7;
using publisher::buildKeyScripts;
using publisher::CascadePaths;
using publisher::ConstraintNames;
using publisher::KeyScripts;
using publisher::PublishOptions;
using test::intColumn;
using test::MemoryCatalogue;
using test::textColumn;

namespace {

KeyScripts keysOf(const catalogue::Entry& table, MemoryCatalogue& catalogue, const PublishOptions& options = {}) {
    // Fresh names and cascade paths make each call act as the first table of a run. Tests of
    // clashes between tables call buildKeyScripts directly and keep these two objects.
    ConstraintNames names;
    CascadePaths cascades;
    return buildKeyScripts(table, catalogue, options, names, cascades);
}

catalogue::Entry parent() {
    // A key of two columns, so that a foreign key to this table must list both in the key's order.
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
    // The first three flags choose statements; the last two choose the NOT NULL column fixes
    // written before primary and foreign keys, and stay on unless a test turns them off.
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
    // The table has neither foreign keys nor indexes, so the other texts and the dependency list
    // must stay empty.
    MemoryCatalogue catalogue({abcd});
    const KeyScripts scripts = keysOf(abcd, catalogue);
    EXPECT_EQ(scripts.key, test::expectedScript(QStringLiteral("abcd_primary_key.sql")));
    EXPECT_TRUE(scripts.foreign.isEmpty());
    EXPECT_TRUE(scripts.index.isEmpty());
    EXPECT_TRUE(scripts.dependencies.isEmpty());
}

// The NOT NULL fix before a key writes the column's type as the table does: bytes stay bytes.
TEST(KeyScriptTest, ColumnFixOfABinaryKeyColumnKeepsItsBytes) {
    // The size of 16 has to appear as VARBINARY (16), and the fix has to open the key text,
    // because SQL Server accepts only NOT NULL columns in a primary key.
    const catalogue::Entry badge =
        test::table(QStringLiteral("Badge"), {test::column(QStringLiteral("Chip"), catalogue::ado::kBinary, QString(), true, 16)},
                    {test::primaryKey({QStringLiteral("Chip")})});
    MemoryCatalogue catalogue({badge});
    EXPECT_TRUE(keysOf(badge, catalogue).key.startsWith(
        QStringLiteral("\r\nALTER TABLE Badge ALTER COLUMN Chip VARBINARY (16) NOT NULL \r\nGO\r\n")))
        << keysOf(badge, catalogue).key.toStdString();
}

TEST(KeyScriptTest, CompositeForeignKeyReferencesTheParentsPrimaryKey) {
    MemoryCatalogue catalogue({parent(), child()});
    const KeyScripts scripts = keysOf(child(), catalogue);
    EXPECT_EQ(scripts.foreign, test::expectedScript(QStringLiteral("composite_foreign_key.sql")));
    // The key has two column pairs but names its parent once in the dependencies.
    EXPECT_EQ(scripts.dependencies, QStringList{QStringLiteral("Parent")});
}

TEST(KeyScriptTest, OnlyTheIndexFreeOfKeyColumnsIsWritten) {
    MemoryCatalogue catalogue({parent(), child()});
    // IX_C is dropped although it spells the foreign-key columns in capitals. IX_NameNo differs
    // from IX_Name only by ChildNo, a primary-key column, and that is enough to drop it. Being in
    // the unique key UQ_Name does not exclude Name.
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
    // Turning on any one of the three statement options generates all three kinds. The fix counts
    // follow the columns: one for the primary key ChildNo, two for the foreign key on c1 and c2.
    // Each field option removes only its own fixes, and Parent stays a dependency even with
    // everything off.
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

// The primary key is created before the foreign keys, so a column fix before a foreign key on a
// column of the table's primary key is refused by SQL Server and not needed: it is not written.
// The fixes before the primary key and those of other foreign-key columns stay.
TEST(KeyScriptTest, NoColumnFixBeforeAForeignKeyOnAPrimaryKeyColumn) {
    const catalogue::Entry orders = test::table(QStringLiteral("Orders"), {intColumn(QStringLiteral("OrderID"))},
                                                {test::primaryKey({QStringLiteral("OrderID")})});
    const catalogue::Entry shippers = test::table(QStringLiteral("Shippers"), {intColumn(QStringLiteral("ShipperID"))},
                                                  {test::primaryKey({QStringLiteral("ShipperID")})});
    // The first foreign key spells its column orderid while the primary key has OrderID, so the
    // two must be matched without regard to case. ShipVia is outside the primary key and still
    // needs its fix.
    const catalogue::Entry lines = test::table(
        QStringLiteral("Lines"),
        {intColumn(QStringLiteral("OrderID")), intColumn(QStringLiteral("LineNum")), intColumn(QStringLiteral("ShipVia"))},
        {test::primaryKey({QStringLiteral("OrderID"), QStringLiteral("LineNum")}),
         test::foreignKey(QStringLiteral("FK_Order"), QStringLiteral("Orders"), {{QStringLiteral("orderid"), QString()}}),
         test::foreignKey(QStringLiteral("FK_Ship"), QStringLiteral("Shippers"), {{QStringLiteral("ShipVia"), QString()}})});
    MemoryCatalogue catalogue({orders, shippers, lines});
    const KeyScripts scripts = keysOf(lines, catalogue);
    const auto fix = [](const char* column) {
        return QStringLiteral("ALTER TABLE Lines ALTER COLUMN %1 INT NOT NULL ").arg(QLatin1String(column));
    };
    EXPECT_TRUE(scripts.key.contains(fix("OrderID")));
    EXPECT_TRUE(scripts.key.contains(fix("LineNum")));
    EXPECT_FALSE(scripts.foreign.contains(fix("orderid"))) << scripts.foreign.toStdString();
    EXPECT_TRUE(scripts.foreign.contains(fix("ShipVia")));
    // The check for orderid above would miss a fix written as OrderID. A total of one, already
    // accounted for by ShipVia, rules out any spelling.
    EXPECT_EQ(scripts.foreign.count(QStringLiteral("ALTER COLUMN")), 1);
    // The column is still a key column: an index on it is not written.
    EXPECT_EQ(scripts.foreign.count(QStringLiteral("FOREIGN KEY")), 2);
}

namespace {

// Builds a table whose primary key is its name plus No, with one column per reference that has the
// same name as its foreign key. For B with the reference B_A to A, the columns are BNo and B_A,
// and the key B_A points to ANo.
catalogue::Entry keyed(const QString& name, const QList<std::pair<QString, QString>>& references) {
    QList<catalogue::Column> columns{intColumn(name + QStringLiteral("No"))};
    QList<catalogue::Key> keys{test::primaryKey({name + QStringLiteral("No")})};
    for (const auto& [keyName, parent] : references) {
        columns << intColumn(keyName);
        keys << test::foreignKey(keyName, parent, {{keyName, parent + QStringLiteral("No")}});
    }
    return test::table(name, columns, keys);
}

// Each foreign key of the tables in catalogue order, with whether it keeps ON UPDATE CASCADE.
QList<std::pair<QString, bool>> cascadesOf(const std::vector<catalogue::Entry>& tables, QStringList* listed = nullptr) {
    MemoryCatalogue catalogue(tables);
    // Both objects live for the whole loop, because whether a key keeps its cascade depends on the
    // keys of the tables before it.
    ConstraintNames names;
    CascadePaths cascades;
    QList<std::pair<QString, bool>> found;
    for (const catalogue::Entry& table : tables) {
        const KeyScripts scripts = buildKeyScripts(table, catalogue, PublishOptions{}, names, cascades);
        if (listed) *listed += scripts.withoutCascade;
        for (const QString& statement : scripts.foreign.split(QStringLiteral("\r\nGO\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype at = statement.indexOf(QStringLiteral("CONSTRAINT "));
            // The column fixes in the foreign-key text are statements of their own without a
            // constraint, so they are passed over.
            if (at < 0) continue;
            // The word CONSTRAINT and its blank are 11 characters, and the name runs to the next
            // blank. This works only for names written without brackets and blanks, as all the
            // names used here are.
            const QString name = statement.mid(at + 11).section(u' ', 0, 0);
            // Splitting at GO leaves the cascade clause at the very end of the statement when
            // there is one.
            found.append({name, statement.endsWith(QStringLiteral(") ON UPDATE CASCADE"))});
        }
    }
    return found;
}

}  // namespace

// SQL Server refuses an update cascade that gives a table a second cascade path from another, or
// closes a cycle (a key to its own table included): such keys are written without it, the first
// key in creation order keeping its cascade.
TEST(KeyScriptTest, CascadesSqlServerRefusesAreLeftOffLaterKeys) {
    struct Case {
        const char* what;
        std::vector<catalogue::Entry> tables;
        QList<std::pair<QString, bool>> cascades;
    };
    const auto fk = [](const char* name, const char* parent) {
        return std::pair<QString, QString>{QLatin1String(name), QLatin1String(parent)};
    };
    // In the first diamond D_B makes the path A, B, D, so D_C would add A, C, D as a second way
    // from A to D. In the diamond closed from above, D's keys come first and C_A completes the
    // second path, although C itself is reached only once. A new key must therefore be checked
    // against tables further down, not just its own. B_A2 names its parent as a small a and still
    // counts as a second path from A.
    const Case cases[] = {
        {"a chain keeps every cascade",
         {keyed(QStringLiteral("A"), {}), keyed(QStringLiteral("B"), {fk("B_A", "A")}),
          keyed(QStringLiteral("C"), {fk("C_B", "B")})},
         {{QStringLiteral("B_A"), true}, {QStringLiteral("C_B"), true}}},
        {"diamond: the second path into D loses it",
         {keyed(QStringLiteral("A"), {}), keyed(QStringLiteral("B"), {fk("B_A", "A")}),
          keyed(QStringLiteral("C"), {fk("C_A", "A")}), keyed(QStringLiteral("D"), {fk("D_B", "B"), fk("D_C", "C")})},
         {{QStringLiteral("B_A"), true}, {QStringLiteral("C_A"), true}, {QStringLiteral("D_B"), true},
          {QStringLiteral("D_C"), false}}},
        {"diamond closed from above: the path made last loses it",
         {keyed(QStringLiteral("D"), {fk("D_B", "B"), fk("D_C", "C")}), keyed(QStringLiteral("B"), {fk("B_A", "A")}),
          keyed(QStringLiteral("C"), {fk("C_A", "A")}), keyed(QStringLiteral("A"), {})},
         {{QStringLiteral("D_B"), true}, {QStringLiteral("D_C"), true}, {QStringLiteral("B_A"), true},
          {QStringLiteral("C_A"), false}}},
        {"two keys between the same tables",
         {keyed(QStringLiteral("A"), {}), keyed(QStringLiteral("B"), {fk("B_A1", "A"), fk("B_A2", "a")})},
         {{QStringLiteral("B_A1"), true}, {QStringLiteral("B_A2"), false}}},
        {"self-reference",
         {keyed(QStringLiteral("Employees"), {fk("ReportsTo", "Employees")})}, {{QStringLiteral("ReportsTo"), false}}},
        {"cycle of two tables",
         {keyed(QStringLiteral("A"), {fk("A_B", "B")}), keyed(QStringLiteral("B"), {fk("B_A", "A")})},
         {{QStringLiteral("A_B"), true}, {QStringLiteral("B_A"), false}}},
        {"two children of one parent share nothing",
         {keyed(QStringLiteral("A"), {}), keyed(QStringLiteral("B"), {fk("B_A", "A")}),
          keyed(QStringLiteral("C"), {fk("C_A", "A")})},
         {{QStringLiteral("B_A"), true}, {QStringLiteral("C_A"), true}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cascadesOf(c.tables), c.cascades) << c.what;

    // A cascade left off is also reported in words, so that whoever runs the step learns which key
    // differs.
    QStringList listed;
    cascadesOf({keyed(QStringLiteral("Employees"), {fk("ReportsTo", "Employees")})}, &listed);
    EXPECT_EQ(listed, QStringList{QStringLiteral(
                          "foreign key \"ReportsTo\" of table \"Employees\" (a second cascade path or a cycle)")});
}

TEST(KeyScriptTest, ReferencedColumnsWithoutTheReferencedPrimaryKey) {
    struct Case {
        const char* what;
        std::vector<catalogue::Entry> others;
        QString relatedTable;
        QString referenced;
    };
    const catalogue::Entry keyless = test::table(QStringLiteral("Keyless"), {intColumn(QStringLiteral("k1"))});
    // When the related table is found and has a primary key, its columns p1,p2 replace the ones
    // the foreign key lists. Otherwise the key's own r1 and r 2 are written, the second in
    // brackets for its blank. PARENT does not find Parent, so this lookup respects letter case,
    // unlike the matching of key columns.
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
        // The table being scripted is not in this catalogue; it is passed directly, and only the
        // tables it refers to are looked up.
        MemoryCatalogue catalogue(c.others);
        const QString references = QStringLiteral(") REFERENCES ") + c.relatedTable + QStringLiteral(" (\r\n") +
                                   c.referenced + QStringLiteral("\r\n) ON UPDATE CASCADE");
        EXPECT_TRUE(keysOf(table, catalogue).foreign.contains(references)) << c.what;
    }
}

TEST(KeyScriptTest, NamesSqlServerCannotTakeBareAreDelimited) {
    // The names cover the reasons for brackets: a blank in Order ID, the reserved words Key and
    // Order, and a closing bracket in Unit]Price, which T-SQL requires to be doubled inside
    // brackets. Neither column of the index is a key column, so the index is written too.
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
    // The fixes before the primary key are switched off here, which keeps the compared text to the
    // key and index statements.
    const KeyScripts scripts = keysOf(details, catalogue, options(true, true, true, false, true));
    EXPECT_EQ(scripts.key + scripts.foreign + scripts.index, test::expectedScript(QStringLiteral("bracketed_keys.sql")));
}

TEST(KeyScriptTest, PrimaryKeyNameTakenEarlierInTheRunIsNamedAfterItsTable) {
    struct Step {
        catalogue::Entry table;
        QString constraint;  // the line naming the primary key
    };
    // The first column becomes the primary key; Other is a spare column from which an extra
    // foreign key can start.
    const auto keyedTable = [](const QString& name, const QString& firstColumn, const QList<catalogue::Key>& more = {}) {
        QList<catalogue::Key> keys{test::primaryKey({firstColumn})};
        keys += more;
        return test::table(name, {intColumn(firstColumn), intColumn(QStringLiteral("Other"))}, keys);
    };
    // A primary key is normally named after its first column. First takes ID, so Second's id,
    // equal apart from case, falls back to PK_Second, and Order Lines gets a bracketed fallback.
    // Third's foreign key takes LinkNo, which pushes Fourth to PK_Fourth. Reordering the steps
    // would change which table keeps the short name.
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
    // The catalogue holds every table before the first script is built, so Third's reference to
    // First can be resolved.
    std::vector<catalogue::Entry> entries;
    for (const Step& step : steps) entries.push_back(step.table);
    MemoryCatalogue catalogue(entries);
    ConstraintNames names;
    CascadePaths cascades;
    for (const Step& step : steps) {
        const KeyScripts scripts = buildKeyScripts(step.table, catalogue, PublishOptions{}, names, cascades);
        // The leading line break and the blank at the end of the expected text enclose the whole
        // name, so a longer name that merely contains it does not pass.
        EXPECT_TRUE(scripts.key.contains(QStringLiteral("\r\n") + step.constraint + QStringLiteral("PRIMARY KEY")))
            << step.table.name.toStdString() << ": " << scripts.key.toStdString();
    }
}

namespace {

// The cut form of a long name: its start and "_" with the first eight hex digits of the SHA-1 of
// the whole name.
QString cutName(const QString& name) {
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    // 119 characters, the underscore and 8 hex digits make exactly 128, the longest name SQL
    // Server takes.
    return name.left(119) + u'_' + QString::fromLatin1(digest.toHex().left(8));
}

// The name a statement gives after its opening words, up to the line break or blank after it.
QStringList namesAfter(const QString& script, const QString& words) {
    QStringList names;
    // The opening words are escaped to match literally. The captured name ends at the first white
    // space, so a bracketed name with a blank would be cut short; the names read here have none.
    QRegularExpression pattern(QRegularExpression::escape(words) + QStringLiteral("(\\S+)"));
    for (auto it = pattern.globalMatch(script); it.hasNext();) names << it.next().captured(1);
    return names;
}

}  // namespace

// SQL Server takes no name longer than 128 characters: the constraint and index names the run
// writes are cut, with a hash of the whole name, and two long names that start alike stay apart.
TEST(KeyScriptTest, LongConstraintNamesAreCutWithAHashAndStayUnique) {
    // The table name itself just fits at 128 characters, but PK_ in front makes 131. The
    // foreign-key names share their first 133 characters and differ only after the cut, so only
    // the hash can tell them apart.
    const QString longTable = QString(128, u'T');
    const QString fkStart = QStringLiteral("FK_") + QString(130, u'x');
    // The foreign keys are named A, B and A again: two different long names with the same start,
    // then an exact repeat.
    const auto child = [&](const QString& name, const QString& column) {
        return test::table(name, {intColumn(column), intColumn(QStringLiteral("Ref"))},
                           {test::primaryKey({column}),
                            test::foreignKey(fkStart + QStringLiteral("_A"), longTable, {{QStringLiteral("Ref"), QString()}}),
                            test::foreignKey(fkStart + QStringLiteral("_B"), longTable, {{QStringLiteral("Ref"), QString()}}),
                            test::foreignKey(fkStart + QStringLiteral("_A"), longTable, {{QStringLiteral("Ref"), QString()}})},
                           {test::index(QStringLiteral("IX_") + QString(140, u'i'), {QStringLiteral("Other")})});
    };
    // The first table takes "ID"; the second is then named PK_<its 128-character name>.
    const catalogue::Entry first = test::table(longTable.left(127) + u'S', {intColumn(QStringLiteral("ID"))},
                                               {test::primaryKey({QStringLiteral("ID")})});
    const catalogue::Entry second = test::table(longTable, {intColumn(QStringLiteral("ID")), intColumn(QStringLiteral("Other"))},
                                                {test::primaryKey({QStringLiteral("ID")})},
                                                {test::index(QStringLiteral("IX_") + QString(140, u'i'), {QStringLiteral("Other")})});
    MemoryCatalogue catalogue({first, second, child(QStringLiteral("Child"), QStringLiteral("ChildNo"))});

    // Each call starts with empty state, so calling it twice compares two independent runs.
    // Constraint names come first in the result and index names last, whatever table they belong
    // to.
    const auto runNames = [&] {
        ConstraintNames names;
        CascadePaths cascades;
        QString all;
        for (const catalogue::Entry& table : catalogue.entries()) {
            const KeyScripts scripts = buildKeyScripts(table, catalogue, PublishOptions{}, names, cascades);
            all += scripts.key + scripts.foreign + scripts.index;
        }
        return namesAfter(all, QStringLiteral("CONSTRAINT ")) + namesAfter(all, QStringLiteral("CREATE  INDEX "));
    };
    const QStringList written = runNames();
    const QString fkA = fkStart + QStringLiteral("_A");
    const QString index = QStringLiteral("IX_") + QString(140, u'i');
    // The positions are: 0 and 1 the primary keys of the first two tables, 2 the child's primary
    // key, 3 to 5 its foreign keys A, B and A, then 6 and 7 the same index name from the second
    // table and the child. A wrong count stops the test before these positions are read.
    ASSERT_EQ(written.size(), 8) << written.join(u'\n').toStdString();
    EXPECT_EQ(written[0], QStringLiteral("ID"));
    EXPECT_EQ(written[1], cutName(QStringLiteral("PK_") + longTable));
    EXPECT_EQ(written[2], QStringLiteral("ChildNo"));
    EXPECT_EQ(written[3], cutName(fkA));
    EXPECT_EQ(written[4], cutName(fkStart + QStringLiteral("_B")));
    EXPECT_EQ(written[6], cutName(index));
    // The same long name again gets another hash rather than a name already written.
    EXPECT_TRUE(written[5].startsWith(fkA.left(119) + u'_'));
    // Index names share the uniqueness rule across tables, so the child's index cannot repeat the
    // cut name that the second table's index received.
    EXPECT_TRUE(written[7].startsWith(index.left(119) + u'_'));
    for (const QString& name : written) EXPECT_LE(name.size(), 128) << name.toStdString();
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), written.size());
    EXPECT_EQ(runNames(), written);  // the same in every run
}

// A foreign key or index whose statement would have to write a name that cannot be written is
// left out, and the step says which and why; the table's other statements are kept.
TEST(KeyScriptTest, KeyStatementsWithNamesThatCannotBeWrittenAreLeftOutAndListed) {
    const QString ref = QStringLiteral("Ref");
    // The primary key is fine, but a line break in the other column's name leaves out the whole
    // table, and with it any foreign key that refers to it.
    const catalogue::Entry badColumn =
        test::table(QStringLiteral("BadColumn"), {intColumn(QStringLiteral("BcNo")), intColumn(QStringLiteral("x\ny"))},
                    {test::primaryKey({QStringLiteral("BcNo")})});
    // Each foreign key but the last has one unwritable part: its own name, the related table's
    // name, a column of the related table, or the referenced column. Far is not in the catalogue,
    // so the column name given by the key itself would have to be written. Client tools treat GO
    // alone on a line as the end of a batch, so a line break inside a name could split the script.
    const catalogue::Entry table = test::table(
        QStringLiteral("Child"), {intColumn(QStringLiteral("ChildNo")), intColumn(ref), textColumn(QStringLiteral("Name"), 20)},
        {test::primaryKey({QStringLiteral("ChildNo")}),
         test::foreignKey(QStringLiteral("FK\r\nGO\r\nDROP TABLE Parent"), QStringLiteral("Parent"), {{ref, QString()}}),
         test::foreignKey(QStringLiteral("FK_Gone"), QStringLiteral("Gone\nGO"), {{ref, QStringLiteral("GoneNo")}}),
         test::foreignKey(QStringLiteral("FK_BadColumn"), QStringLiteral("BadColumn"), {{ref, QString()}}),
         test::foreignKey(QStringLiteral("FK_Far"), QStringLiteral("Far"), {{ref, QStringLiteral("c\r\nGO")}}),
         test::foreignKey(QStringLiteral("FK_Parent"), QStringLiteral("Parent"), {{ref, QString()}})},
        {test::index(QStringLiteral("IX\nGO\nDROP TABLE Parent"), {QStringLiteral("Name")})});
    MemoryCatalogue catalogue({parent(), badColumn, table});
    const KeyScripts scripts = keysOf(table, catalogue);

    // Foreign keys are listed in key order, then the index. Line breaks are shown as \r and \n,
    // which keeps each message on one line and the name recognisable.
    EXPECT_EQ(scripts.leftOut,
              (QStringList{
                  "foreign key \"FK\\r\\nGO\\r\\nDROP TABLE Parent\" of table \"Child\" (its name holds a line break)",
                  "foreign key \"FK_Gone\" of table \"Child\" (it refers to table \"Gone\\nGO\", which is left out)",
                  "foreign key \"FK_BadColumn\" of table \"Child\" (it refers to table \"BadColumn\", which is left out)",
                  "foreign key \"FK_Far\" of table \"Child\" (its referenced column \"c\\r\\nGO\" holds a line break)",
                  "index \"IX\\nGO\\nDROP TABLE Parent\" of table \"Child\" (its name holds a line break)",
              }));
    // Only FK_Parent survives, and the primary key is untouched: a bad name costs the statement
    // that needs it, not the table's other statements.
    EXPECT_EQ(scripts.foreign.count(QStringLiteral(" FOREIGN KEY ")), 1) << scripts.foreign.toStdString();
    EXPECT_TRUE(scripts.foreign.contains(QStringLiteral("CONSTRAINT FK_Parent FOREIGN KEY")));
    EXPECT_TRUE(scripts.key.contains(QStringLiteral("CONSTRAINT ChildNo PRIMARY KEY")));
    EXPECT_TRUE(scripts.index.isEmpty());
    // Every foreign key still orders the tables.
    EXPECT_EQ(scripts.dependencies.size(), 5);
}
