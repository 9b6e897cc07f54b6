/*
 * Creates the sample stores in a temporary folder and checks that they have what other code needs
 * from them: a varied schema, views and indexes, in-use and delivered copies that differ, tasks
 * with enciphered passwords, and working stored queries. The parameterized suites repeat one check
 * over several stores or tables. Tests of a suite share the folder and must leave it as they found
 * it, so the one that fills a shared store works in a transaction and the one that adds a task
 * uses its own folder.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>
#include <functional>
#include <map>
#include <memory>

#include "TestSupport.h"
#include "crypto/TextCipher.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"

using namespace qz7;

namespace {

// Opens the stores and is also the key that deciphers the alerter tasks' passwords.
const QString kPassword = QStringLiteral("sample-pw");

// One folder of sample stores for the whole suite: creating them is the slow part.
class SampleStores : public ::testing::Test {
protected:
    // The classes derived from this fixture are suites of their own, so gtest runs this once for
    // each of them and the folder is created anew each time.
    static void SetUpTestSuite() {
        folder_ = new test::TempFolder;
        const auto result = store::initStores(folder_->path(), kPassword, true, false);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
    }
    static void TearDownTestSuite() {
        // Pooled connections may still hold the store files, so they are closed before the folder
        // is deleted.
        db::closeIdleConnections();
        delete folder_;
        folder_ = nullptr;
    }
    // Takes a store's file name, not a path. The connection comes from the pool, which is why the
    // teardown has to close the idle ones.
    static db::ConnectionPtr open(const QString& name) {
        return db::open(store::StoreConnectionString(folder_->file(name), kPassword));
    }
    // Lists the objects of one type, such as "table" or "view", by name. SQLite's own objects
    // begin with "sqlite_" and are left out by comparing the first seven characters; in a LIKE
    // pattern the underscore would match any character.
    static QStringList names(db::Connection& c, const char* type) {
        QStringList result;
        for (const db::Row& row :
             c.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND "
                                   "substr(name, 1, 7) <> ? ORDER BY name"),
                    {QString::fromLatin1(type), QStringLiteral("sqlite_")}))
            result << row.at(0).toString();
        return result;
    }
    static test::TempFolder* folder_;
};

test::TempFolder* SampleStores::folder_ = nullptr;

// The columns are those of the referencing table; a composite key has more than one.
struct ForeignKey {
    QString table;
    QString referenced;
    QStringList columns;
};

std::vector<ForeignKey> foreignKeys(db::Connection& c, const QString& table) {
    std::map<int, ForeignKey> byId;
    for (const db::Row& row :
         c.rows(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(c.quoteIdentifier(table)))) {
        // The first row of an id creates the entry; later rows fill in the same table names again
        // and add their column.
        ForeignKey& key = byId[row.at(0).toInt()];
        key.table = table;
        key.referenced = row.at(2).toString();
        key.columns << row.at(3).toString();
    }
    std::vector<ForeignKey> keys;
    for (auto& entry : byId) keys.push_back(entry.second);
    return keys;
}

QStringList columnsOf(db::Connection& c, const QString& table) {
    QStringList columns;
    for (const db::Row& row :
         c.rows(QStringLiteral("PRAGMA table_info(%1)").arg(c.quoteIdentifier(table))))
        columns << row.at(1).toString();
    return columns;
}

// The longest chain of foreign keys from one table, counting tables passed through.
int chainDepth(const std::map<QString, QSet<QString>>& refs, const QString& table,
               QSet<QString> seen = {}) {
    // The set is passed by value, so each branch knows only the tables on its own path and two
    // branches may pass through the same table. It also ends the recursion at a cycle. With A
    // referring to B and B to C, the depth from A is 2; a table that refers only to itself has
    // depth 0.
    seen.insert(table);
    int deepest = 0;
    const auto it = refs.find(table);
    if (it != refs.end())
        for (const QString& next : it->second)
            if (!seen.contains(next)) deepest = std::max(deepest, 1 + chainDepth(refs, next, seen));
    return deepest;
}

// The parameter is the address of a store's name, so a test dereferences it to open the store.
class SystemDatabase : public SampleStores, public ::testing::WithParamInterface<const QString*> {};

TEST_P(SystemDatabase, IsARichSourceForTheSchemaPublisher) {
    auto c = open(*GetParam());
    const QStringList tables = names(*c, "table");
    EXPECT_GE(tables.size(), 30);

    std::map<QString, QSet<QString>> refs;
    bool selfReference = false;
    bool compositeKey = false;
    QSet<QString> declaredTypes;
    for (const QString& table : tables) {
        const QStringList columns = columnsOf(*c, table);
        // Within a table the column names must share their first four characters, as TAFMTACFCode
        // and TAFMLn do.
        for (const QString& column : columns)
            EXPECT_EQ(column.left(4), columns.first().left(4))
                << table.toStdString() << "." << column.toStdString();
        for (const ForeignKey& key : foreignKeys(*c, table)) {
            // A set, so several keys to the same table count as one link in the chain.
            refs[table].insert(key.referenced);
            selfReference = selfReference || key.referenced == table;
            compositeKey = compositeKey || key.columns.size() > 1;
        }
        // Column 2 holds the type as declared. Cutting it at the parenthesis makes a type such as
        // VARCHAR(50) count as VARCHAR.
        for (const db::Row& row :
             c->rows(QStringLiteral("PRAGMA table_info(%1)").arg(c->quoteIdentifier(table))))
            declaredTypes.insert(row.at(2).toString().section(u'(', 0, 0));
    }
    EXPECT_TRUE(selfReference);
    EXPECT_TRUE(compositeKey);
    int deepest = 0;
    for (const QString& table : tables) deepest = std::max(deepest, chainDepth(refs, table));
    // A depth of 4 means five different tables, each referring to the next.
    EXPECT_GE(deepest, 4);
    for (const char* type : {"INTEGER", "SMALLINT", "DOUBLE", "CURRENCY", "DECIMAL", "VARCHAR",
                             "TEXT", "DATETIME", "BOOLEAN", "BLOB"})
        EXPECT_TRUE(declaredTypes.contains(QString::fromLatin1(type))) << type;

    // The rows keep every foreign key they declare.
    EXPECT_TRUE(c->rows(QStringLiteral("PRAGMA foreign_key_check")).empty());
}

TEST_P(SystemDatabase, ViewsReadOtherViewsAndAllOfThemRun) {
    auto c = open(*GetParam());
    const QStringList views = names(*c, "view");
    int viewsOfViews = 0;
    for (const QString& view : views) {
        EXPECT_TRUE(view.startsWith(QLatin1String("QZ7V"))) << view.toStdString();
        // The statement that created the view, as SQLite keeps it.
        const QString sql =
            c->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {view})
                .toString();
        // Only the part after the view's name is searched, because that name may contain the
        // shorter name of another view, which would then count as read.
        const QString body = sql.mid(sql.indexOf(QLatin1String(" AS")));
        for (const QString& other : views)
            if (other != view && body.contains(other)) {
                // Stopping at the first hit counts a view once, however many other views it reads.
                ++viewsOfViews;
                break;
            }
        // A view must run and also give at least one row, so the sample rows have to satisfy its
        // conditions too.
        EXPECT_FALSE(
            c->rows(QStringLiteral("SELECT * FROM %1").arg(c->quoteIdentifier(view))).empty())
            << view.toStdString();
    }
    EXPECT_GE(views.size(), 3);
    EXPECT_GE(viewsOfViews, 2);
}

TEST_P(SystemDatabase, IndexesBothShareColumnsWithKeysAndStandApart) {
    auto c = open(*GetParam());
    int sharing = 0;
    int apart = 0;
    // Indexes that SQLite creates itself for PRIMARY KEY and UNIQUE have no SQL text, so the NULL
    // check leaves only those made by CREATE INDEX.
    for (const db::Row& index :
         c->rows(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = ? AND "
                                "sql IS NOT NULL"),
                 {QStringLiteral("index")})) {
        // Collects the columns of the table's foreign keys and of its primary key; either kind
        // counts as a key column.
        QSet<QString> keyColumns;
        for (const ForeignKey& key : foreignKeys(*c, index.at(1).toString()))
            for (const QString& column : key.columns) keyColumns.insert(column);
        // Column 5 is the position within the primary key, counted from 1, and 0 for columns
        // outside it.
        for (const db::Row& info : c->rows(QStringLiteral("PRAGMA table_info(%1)")
                                               .arg(c->quoteIdentifier(index.at(1).toString()))))
            if (info.at(5).toInt() > 0) keyColumns.insert(info.at(1).toString());
        // One common column is enough for sharing. An index over a key column and two others
        // counts as sharing, and only one without any key column stands apart.
        bool shares = false;
        for (const db::Row& column : c->rows(QStringLiteral("PRAGMA index_info(%1)")
                                                 .arg(c->quoteIdentifier(index.at(0).toString()))))
            shares = shares || keyColumns.contains(column.at(2).toString());
        ++(shares ? sharing : apart);
    }
    EXPECT_GE(sharing, 2);
    EXPECT_GE(apart, 2);
}

// Runs the three tests above on the system database in use and on the delivered one, so both have
// to meet the same minimums.
INSTANTIATE_TEST_SUITE_P(BothCopies, SystemDatabase,
                         ::testing::Values(&store::kSystemDatabase,
                                           &store::kDeliveredSystemDatabase));

// The system tables the system-data update copies, with the columns that identify a row.
struct CopiedTable {
    const QString* inUse;
    const QString* delivered;
    const char* table;
    // One column or several separated by commas, put into the SELECT as written.
    const char* matchColumns;
    // Checked both ways: false demands that the copy in use has no row of its own, not merely that
    // none is required.
    bool inUseHasOwnRows;
};

// gtest finds this overload through the namespace of the type and uses it to show the parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const CopiedTable& c, std::ostream* os) {
    *os << c.table;
}

class DeliveredCopies : public SampleStores, public ::testing::WithParamInterface<CopiedTable> {
protected:
    // Gives one string per row. Upper case makes aliases that differ only in case the same key,
    // and the separator keeps the values "ab" and "c" apart from "a" and "bc".
    static QSet<QString> keys(db::Connection& c, const CopiedTable& t) {
        QSet<QString> result;
        const QString columns = QString::fromLatin1(t.matchColumns);
        for (const db::Row& row :
             c.rows(QStringLiteral("SELECT %1 FROM %2").arg(columns, QLatin1String(t.table)))) {
            QStringList parts;
            for (const QVariant& value : row) parts << value.toString().toUpper();
            result.insert(parts.join(u'|'));
        }
        return result;
    }
};

TEST_P(DeliveredCopies, EachSideHoldsRowsTheOtherLacks) {
    const CopiedTable& t = GetParam();
    auto inUse = open(*t.inUse);
    auto delivered = open(*t.delivered);
    const QSet<QString> inUseKeys = keys(*inUse, t);
    const QSet<QString> deliveredKeys = keys(*delivered, t);
    // subtract and intersect change the set they are called on, so each check works on a copy. The
    // delivered copy must have rows to add, and the two must also have rows in common.
    EXPECT_FALSE(QSet<QString>(deliveredKeys).subtract(inUseKeys).isEmpty());
    EXPECT_FALSE(QSet<QString>(inUseKeys).intersect(deliveredKeys).isEmpty());
    // Rows found only in the copy in use are the ones an update could wrongly lose or overwrite,
    // so most tables have some.
    EXPECT_EQ(!QSet<QString>(inUseKeys).subtract(deliveredKeys).isEmpty(), t.inUseHasOwnRows);
}

// Each table is paired with its delivered counterpart: the first six come from the command stores,
// the rest from the system databases.
INSTANTIATE_TEST_SUITE_P(
    SystemTables, DeliveredCopies,
    ::testing::Values(CopiedTable{&store::kCommandStore, &store::kDeliveredCommandStore,
                                  "QZ7TCommandGroup", "TCmGAlias", false},
                      CopiedTable{&store::kCommandStore, &store::kDeliveredCommandStore,
                                  "QZ7TCommand", "TCmdAlias", true},
                      CopiedTable{&store::kCommandStore, &store::kDeliveredCommandStore,
                                  "QZ7TReport", "TRptAlias", true},
                      CopiedTable{&store::kCommandStore, &store::kDeliveredCommandStore,
                                  "QZ7TQuickForm", "TQFmAlias", true},
                      CopiedTable{&store::kCommandStore, &store::kDeliveredCommandStore,
                                  "QZ7TQuickField", "TQFFTQFmAlias, TQFFFieldName", true},
                      CopiedTable{&store::kCommandStore, &store::kDeliveredCommandStore,
                                  "QZ7TQuickGroupMB", "TQGMTQFGCode, TQGMTQFMAlias", true},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TCode", "TCodAlias", true},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TCustomTool", "TCtTAlias", true},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TACFormatSet", "TAFSCode", false},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TACFormatGroup", "TAFGCode", false},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TACFormat", "TACFCode", true},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TACFormatMB", "TAFMTACFCode, TAFMLn", true},
                      CopiedTable{&store::kSystemDatabase, &store::kDeliveredSystemDatabase,
                                  "QZ7TReportSystem", "TRpSAlias", false}));

// The copies differ in their schema as well as in their rows, so a comparison has a whole table
// and a single extra column to find.
TEST_F(SampleStores, DeliveredSystemDatabaseDiffersInTablesAndColumns) {
    auto inUse = open(store::kSystemDatabase);
    auto delivered = open(store::kDeliveredSystemDatabase);
    EXPECT_TRUE(names(*delivered, "table").contains(QStringLiteral("QZ7TWithholdingTax")));
    EXPECT_FALSE(names(*inUse, "table").contains(QStringLiteral("QZ7TWithholdingTax")));
    EXPECT_TRUE(names(*inUse, "table").contains(QStringLiteral("QZ7TCustomerContact")));
    EXPECT_EQ(columnsOf(*delivered, QStringLiteral("QZ7TItem")).size(),
              columnsOf(*inUse, QStringLiteral("QZ7TItem")).size() + 1);
}

TEST_F(SampleStores, CommandStoresNameTheProgramOfTheApprovalCommand) {
    for (const QString* name : {&store::kCommandStore, &store::kDeliveredCommandStore}) {
        auto c = open(*name);
        // The ERP compares aliases without regard to case.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT TCmdName FROM QZ7TCommand WHERE TCmdAlias = ?"),
                            {QStringLiteral("purpoapprove")}),
                  QVariant(QStringLiteral("Purchase Order Approval")));
        // The lower-case and the upper-case spelling must both find the command. The queries do
        // not fold case themselves, so the schema has to, and that must still work through the
        // view.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT TCmGShell FROM QZ7VCommand WHERE TCmdAlias = ?"),
                            {QStringLiteral("PURPOAPPROVE")}),
                  QVariant(QStringLiteral("QZ7Purchase.exe")));
        EXPECT_GT(c->scalar(QStringLiteral("SELECT count(*) FROM QZ7TTable")).toInt(), 0);
    }
}

TEST_F(SampleStores, OneAlerterTaskIsDueAndItsPasswordDeciphers) {
    // The tasks and the data sources they refer to are in different stores, so no foreign key can
    // tie them together and the loop below checks the link by hand.
    auto tasks = open(store::kAlerterStore);
    auto config = open(store::kConfigStore);
    const QDateTime now = QDateTime::currentDateTime();
    const auto rows = tasks->rows(
        QStringLiteral("SELECT TALTID, TALTTDTSID, TALTUserPassword, TALTLastRun, TALTEvery "
                       "FROM QZ7TAlerterTask ORDER BY TALTID"));
    ASSERT_EQ(rows.size(), 2u);
    int due = 0;
    QSet<int> companies;
    for (const db::Row& task : rows) {
        // Checked first because the sum below needs a real date and time; any other value might
        // convert to an invalid one.
        ASSERT_EQ(task.at(3).typeId(), QMetaType::QDateTime);
        // The interval is in minutes and may have a fraction: 1.5 gives 90 seconds. A task is due
        // once its last run plus the interval lies in the past.
        if (task.at(3).toDateTime().addSecs(qint64(task.at(4).toDouble() * 60)) < now) ++due;
        companies.insert(task.at(1).toInt());
        EXPECT_FALSE(
            config
                ->scalar(QStringLiteral("SELECT TDTSName FROM QZ7TDataSource WHERE TDTSID = ?"),
                         {task.at(1)})
                .toString()
                .isEmpty());
        // The stored text must decipher to something and must differ from the result, which shows
        // that the password is not kept as plain text.
        const QString stored = task.at(2).toString();
        const QString plain = crypto::decipherText(stored, kPassword);
        EXPECT_FALSE(plain.isEmpty());
        EXPECT_NE(stored, plain);
    }
    // One task is due and the other is not, and they belong to different companies, so a reader of
    // these samples meets both cases.
    EXPECT_EQ(due, 1);
    EXPECT_EQ(companies.size(), 2);
    EXPECT_GE(config->scalar(QStringLiteral("SELECT count(*) FROM QZ7TDataSource")).toInt(), 2);
}

TEST_F(SampleStores, ANewTaskTakesTheDefaultsOfTheEditor) {
    // A folder of its own, since the insert would otherwise change the number of tasks that
    // another test expects in the shared store.
    test::TempFolder empty;
    ASSERT_TRUE(store::initStores(empty.path(), kPassword, false, false).ok);
    // Unpooled, so the connection closes when the variable goes out of scope. It is declared after
    // the folder and therefore destroyed before the folder is removed.
    auto tasks =
        db::openUnpooled(store::StoreConnectionString(empty.file(store::kAlerterStore), kPassword));
    // Only the id is given, so the other columns take the defaults of the table's schema.
    tasks->execute(QStringLiteral("INSERT INTO QZ7TAlerterTask (TALTID) VALUES (?)"), {7});
    const db::Row row =
        tasks
            ->rows(QStringLiteral("SELECT TALTEvery, TALTBottom, TALTRight, TALTAutohide, "
                                  "TALTOnChangeOnly FROM QZ7TAlerterTask"))
            .at(0);
    // In the order of the SELECT list above, so a column added there needs its value at the same
    // place here.
    const double expected[] = {1, 450, 30, 0.1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(row.at(i).toDouble(), expected[i]) << i;
}

// The catalogue's two stored queries: one row per dependency row, numbered by the dependent.
struct DependQuery {
    // Names the objects of one stored query. The prefix builds the column names: "Table" gives
    // TableNo and TableName.
    const char* list;
    const char* depend;
    const char* query;
    const char* prefix;  // Table or View
};

class CatalogueQueries : public SampleStores, public ::testing::WithParamInterface<DependQuery> {};

TEST_P(CatalogueQueries, GiveEveryDependencyWithItsDependentsNumber) {
    const DependQuery& q = GetParam();
    const QString p = QString::fromLatin1(q.prefix);
    auto c = open(store::kCatalogueStore);
    // Declared after the connection and so destroyed before it, which rolls the inserts back while
    // the connection is still held.
    db::Transaction transaction(*c);  // rolled back: the shared store stays empty
    const QString addItem =
        QStringLiteral("INSERT INTO %1 (%2No, %2Name) VALUES (?, ?)").arg(QLatin1String(q.list), p);
    const std::pair<int, const char*> items[] = {{1, "Customer"}, {2, "Invoice"}, {3, "Country"}};
    for (const auto& item : items)
        c->execute(addItem, {item.first, QString::fromLatin1(item.second)});
    // The dependency table has a column with its own name, so %1 serves for both: INSERT INTO
    // TableDepend (TableName, TableDepend).
    const QString addPair =
        QStringLiteral("INSERT INTO %1 (%2Name, %1) VALUES (?, ?)").arg(QLatin1String(q.depend), p);
    // Each pair covers a case: "customer" must match the item "Customer" despite its case,
    // "Invoice" occurs twice and once with an empty dependency, and "Gone" is in no list. The
    // query must still return all four.
    const std::pair<const char*, const char*> pairs[] = {
        {"customer", "Country"}, {"Invoice", "Customer"}, {"Invoice", ""}, {"Gone", "X"}};
    for (const auto& pair : pairs)
        c->execute(addPair, {QString::fromLatin1(pair.first), QString::fromLatin1(pair.second)});

    // The expected order relies on sorting without regard to case. A comparison by character code
    // would put "customer" last, after the capital letters.
    const auto rows = c->rows(QStringLiteral("SELECT * from %1 ORDER BY %2Name,%3,%2No")
                                  .arg(QLatin1String(q.query), p, QLatin1String(q.depend)));
    ASSERT_EQ(rows.size(), 4u);
    // Number 0 stands for no number: the dependent is not in the list.
    const std::pair<const char*, int> expected[] = {
        {"customer", 1}, {"Gone", 0}, {"Invoice", 2}, {"Invoice", 2}};
    // Column 0 is the dependent's name and column 2 its number. The two Invoice rows look the same
    // in these columns, so their order does not matter here.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at(0).toString(), QString::fromLatin1(expected[i].first)) << i;
        EXPECT_EQ(rows[i].at(2).isNull() ? 0 : rows[i].at(2).toInt(), expected[i].second) << i;
    }
    // The loop treats a NULL and a stored 0 alike, so this makes sure that the unlisted "Gone"
    // really has no number.
    EXPECT_TRUE(rows[1].at(2).isNull());
}

// The queries for tables and for views must behave alike, so they run through the same test with
// only the names exchanged.
INSTANTIATE_TEST_SUITE_P(
    TablesAndViews, CatalogueQueries,
    ::testing::Values(DependQuery{"TableList", "TableDepend", "TableDependNo", "Table"},
                      DependQuery{"ViewList", "ViewDepend", "ViewDependNo", "View"}));

}  // namespace
