#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "AccessFixtures.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"
#include "db/jet/JetConnection.h"
#include "import/JetImport.h"
#include "import/JetViewTranslation.h"
#include "store/StoreConnection.h"

using namespace qz7;
using catalogue::Entry;
using test::TempFolder;

namespace {

const QString kPassword = QStringLiteral("import-pass-7");

class JetImport : public ::testing::Test {
protected:
    void TearDown() override { db::closeIdleConnections(); }

    QString destination() const { return folder.file(QStringLiteral("Imported.dat")); }

    std::unique_ptr<catalogue::SchemaCatalogue> importedCatalogue() {
        return catalogue::openCatalogue(
            db::open(store::StoreConnectionString(destination(), kPassword)));
    }

    // Entries of the folder besides the given ones: a working folder left behind shows here.
    QStringList leftovers(const QStringList& expected) const {
        QStringList entries = QDir(folder.path()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : expected) entries.removeAll(name);
        return entries;
    }

    TempFolder folder;
};

QString keyText(const catalogue::Key& key) {
    QStringList columns;
    for (const catalogue::KeyColumn& column : key.columns)
        columns << column.name + u'>' + column.relatedColumn;
    return QStringLiteral("%1 %2 %3 (%4)")
        .arg(key.type)
        .arg(key.name, key.relatedTable, columns.join(u','));
}

// A default as the comparison sees it: literals as they are; function defaults (Now(), GenGUID())
// are not carried into a store, or only as SQLite's CURRENT_... values, so they count as none.
QString comparedDefault(const QVariant& value) {
    static const QRegularExpression expression(QStringLiteral(R"(^(\w+\s*\(.*\)|CURRENT_\w+)$)"));
    const QString text = value.toString();
    return expression.match(text).hasMatch() ? QString() : text;
}

// Everything the publisher reads of a table: columns with type, size and properties in declared
// order, and keys.
QStringList tableFacts(catalogue::SchemaCatalogue& catalogue, const Entry& entry) {
    QStringList facts;
    for (const catalogue::ColumnRow& row : catalogue.columnRows(entry.name)) {
        const catalogue::Column* column = entry.column(row.columnName);
        facts << QStringLiteral("%1 %2(%3) null=%4 auto=%5 default=%6")
                     .arg(column->name)
                     .arg(column->type)
                     .arg(column->definedSize)
                     .arg(column->nullable())
                     .arg(column->property(QStringLiteral("Autoincrement"))->value.toBool())
                     .arg(comparedDefault(column->property(QStringLiteral("Default"))->value));
    }
    for (const catalogue::Key& key : entry.keys) facts << keyText(key);
    return facts;
}

qint64 rowCount(db::Connection& connection, const QString& table) {
    qint64 count = 0;
    for (auto rows = connection.query(
             QStringLiteral("SELECT * FROM %1").arg(connection.quoteIdentifier(table)));
         rows->next();)
        ++count;
    return count;
}

// Every table of the Jet file is in the store with the same facts and as many rows; gives the
// number of tables compared.
int expectSameTables(catalogue::SchemaCatalogue& jet, catalogue::SchemaCatalogue& store) {
    int tables = 0;
    for (const Entry& entry : jet.entries()) {
        if (entry.type != QLatin1String("TABLE")) continue;
        SCOPED_TRACE(entry.name.toStdString());
        ++tables;
        const Entry* copy = store.entry(entry.name);
        if (!copy) {
            ADD_FAILURE() << "missing in the store";
            continue;
        }
        EXPECT_EQ(tableFacts(store, *copy).join(u'\n').toStdString(),
                  tableFacts(jet, entry).join(u'\n').toStdString());
        EXPECT_EQ(rowCount(store.connection(), entry.name), rowCount(jet.connection(), entry.name));
    }
    return tables;
}

}  // namespace

// Northwind into a store: the same tables with the same rows, columns, keys and relationships as
// the Jet catalogue reports them, and the source left byte for byte as it was.
TEST_F(JetImport, NorthwindBecomesAStoreWithTheSameCatalogue) {
    QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
    const QByteArray before = test::fileBytes(source);

    const import::JetImportResult result =
        import::importJetFile(source, QString(), destination(), kPassword);

    EXPECT_EQ(test::fileBytes(source), before);
    EXPECT_EQ(leftovers({"nwind.mdb", "Imported.dat"}), QStringList());
    const db::ConnectionPtr jet = db::open(test::jetConnectionText(source));
    auto jetCatalogue = catalogue::openCatalogue(jet);
    auto imported = importedCatalogue();
    db::Connection& store = imported->connection();

    EXPECT_EQ(expectSameTables(*jetCatalogue, *imported), 9);
    ASSERT_EQ(result.tables.size(), size_t(9));
    EXPECT_EQ(result.tables[3].table, QStringLiteral("Order Details"));
    EXPECT_EQ(result.tables[3].rows, 2155);
    EXPECT_EQ(keyText(*imported->entry(QStringLiteral("Order Details"))->primaryKey()),
              QStringLiteral("1 PrimaryKey  (OrderID>,ProductID>)"));

    // values keep their types: dates as the store's dates, exact currency, booleans, pictures
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT OrderDate FROM Orders WHERE OrderID = 10248"))
                  .toDateTime(),
              QDateTime(QDate(1994, 8, 4), QTime(0, 0)));
    EXPECT_EQ(
        store
            .scalar(QStringLiteral(
                "SELECT sum(UnitPrice * Quantity) FROM \"Order Details\" WHERE OrderID = 10248"))
            .toDouble(),
        440.0);
    EXPECT_EQ(store.scalar(QStringLiteral("SELECT count(*) FROM Products WHERE Discontinued = 1"))
                  .toInt(),
              8);
    EXPECT_EQ(
        store.scalar(QStringLiteral("SELECT length(Picture) FROM Categories WHERE CategoryID = 1"))
            .toInt(),
        10746);
}

// Jet 3 and Jet 4 samples of every column type: each comes back with the same ADO types, sizes,
// properties, keys and rows.
TEST_F(JetImport, EverySampleKeepsItsTablesThroughTheStore) {
    const struct {
        const char* name;
        int tables;
    } samples[] = {{"testV1997.mdb", 4},
                   {"test2V2000.mdb", 1},
                   {"indexTestV2000.mdb", 3},
                   {"compIndexTestV2000.mdb", 1},
                   {"testUnicodeCompV2003.mdb", 1},
                   {"DateTestDatabase.mdb", 1},
                   {"queryTestV2000.mdb", 3},
                   {"adox_jet4.mdb", 0}};
    for (const auto& [name, tables] : samples) {
        SCOPED_TRACE(name);
        QZ7_ACCESS_FIXTURE(source, folder, name);
        const QString target = folder.file(QString::fromLatin1(name) + QStringLiteral(".dat"));
        import::importJetFile(source, QString(), target, kPassword);
        auto jet = catalogue::openCatalogue(db::open(test::jetConnectionText(source)));
        auto imported =
            catalogue::openCatalogue(db::open(store::StoreConnectionString(target, kPassword)));
        EXPECT_EQ(expectSameTables(*jet, *imported), tables);
    }
}

// Saved queries become views where SQLite runs them, in an order that lets views read views;
// the others are reported with SQLite's reason.
TEST_F(JetImport, ViewsThatSqliteRunsAreKeptTheOthersReported) {
    QZ7_ACCESS_FIXTURE(source, folder, "nwind.mdb");
    const import::JetImportResult result =
        import::importJetFile(source, QString(), destination(), kPassword);
    auto imported = importedCatalogue();
    db::Connection& store = imported->connection();

    EXPECT_TRUE(result.views.contains(QStringLiteral("Ten Most Expensive Products")));
    EXPECT_EQ(rowCount(store, QStringLiteral("Ten Most Expensive Products")), 10);
    EXPECT_EQ(rowCount(store, QStringLiteral("Products by Category")),
              69);  // "<>Yes" on a 1/0 column
    EXPECT_EQ(rowCount(store, QStringLiteral("Current Product List")), 69);
    EXPECT_EQ(result.views.size() + result.skippedViews.size(), size_t(19));
    for (const QString& view : result.views)
        EXPECT_EQ(imported->entry(view)->type, QStringLiteral("VIEW"));
    bool invoicesSkipped = false;
    for (const auto& skipped : result.skippedViews) {
        EXPECT_FALSE(skipped.reason.isEmpty());
        EXPECT_EQ(imported->entry(skipped.view), nullptr);
        if (skipped.view == QLatin1String("Invoices"))
            invoicesSkipped = skipped.reason.contains(QStringLiteral("CCur"));
    }
    EXPECT_TRUE(invoicesSkipped);
}

// A run that cannot finish leaves nothing at the destination, and an existing destination is
// never touched.
TEST_F(JetImport, RefusesAndFailsWithoutLeavingAStore) {
    QZ7_ACCESS_FIXTURE(source, folder, "testV1997.mdb");
    QFile existing(destination());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    EXPECT_THROW(import::importJetFile(source, QString(), destination(), kPassword), db::Error);
    EXPECT_EQ(test::fileBytes(destination()), QByteArray("keep me"));
    ASSERT_TRUE(QFile::remove(destination()));

    const QString notJet = folder.file(QStringLiteral("plain.txt"));
    QFile plain(notJet);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a database");
    plain.close();
    const std::function<void()> failures[] = {
        [&] { import::importJetFile(source, QString(), destination(), QString()); },
        [&] { import::importJetFile(notJet, QString(), destination(), kPassword); },
        [&] {
            import::importJetFile(folder.file(QStringLiteral("none.mdb")), QString(), destination(),
                                  kPassword);
        },
        [&] {
            import::importJetFile(source, QString(), folder.file(QStringLiteral("no/folder.dat")),
                                  kPassword);
        },
    };
    for (const auto& failure : failures) {
        EXPECT_THROW(failure(), db::Error);
        EXPECT_FALSE(QFileInfo::exists(destination()));
        EXPECT_EQ(leftovers({"testV1997.mdb", "plain.txt"}), QStringList());
    }
}

// The new store is built under a name nobody else can take: a link planted at the name a former
// version built it under, and a file of the user's there, are left as they are.
TEST_F(JetImport, BuildsTheStoreWhereNoLinkCanBePlanted) {
    QZ7_ACCESS_FIXTURE(source, folder, "testV1997.mdb");
    const QString victim = folder.file(QStringLiteral("victim.txt"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("victim's bytes");
    file.close();
    const QString own = folder.file(QStringLiteral("Imported.dat.qz7new-journal"));
    ASSERT_TRUE(QFile::copy(victim, own));
    ASSERT_TRUE(QFile::link(victim, destination() + QStringLiteral(".qz7new")));

    import::importJetFile(source, QString(), destination(), kPassword);

    EXPECT_EQ(test::fileBytes(victim), QByteArray("victim's bytes"));
    EXPECT_EQ(test::fileBytes(own), QByteArray("victim's bytes"));
    EXPECT_TRUE(QFileInfo(destination() + QStringLiteral(".qz7new")).isSymLink());
    EXPECT_EQ(importedCatalogue()->entries().size(), size_t(4));
    EXPECT_EQ(leftovers({"testV1997.mdb", "victim.txt", "Imported.dat", "Imported.dat.qz7new",
                         "Imported.dat.qz7new-journal"}),
              QStringList());
}

struct ViewRewrite {
    const char* jet;
    const char* sqlite;
};

void expectRewrites(std::initializer_list<ViewRewrite> cases) {
    for (const ViewRewrite& c : cases)
        EXPECT_EQ(import::sqliteViewQuery(QString::fromUtf8(c.jet)).toStdString(), c.sqlite);
}

TEST(JetViewTranslation, RewritesWhatSqliteReadsDifferently) {
    expectRewrites({
        {"SELECT DISTINCTROW T.a\r\nFROM T;\r\n", "SELECT T.a\r\nFROM T"},
        {"SELECT [First] & \" \" & [Last] FROM T WHERE x = \"it's\"",
         "SELECT [First] || ' ' || [Last] FROM T WHERE x = 'it''s'"},
        {"SELECT a FROM T WHERE d Between #1/1/95# And #12/31/2005 2:30:00 PM#",
         "SELECT a FROM T WHERE d Between '1995-01-01 00:00:00' And '2005-12-31 14:30:00'"},
        // Access has no comments: a--b is a minus minus b, and must not become one in SQLite.
        {"SELECT a--b, c/-1 FROM T", "SELECT a- -b, c/-1 FROM T"},
        {"SELECT a FROM T WHERE d Between#1/1/95#And#1/2/95#",
         "SELECT a FROM T WHERE d Between'1995-01-01 00:00:00'And'1995-01-02 00:00:00'"},
        {"SELECT a FROM T WHERE f=No AND g<>Yes AND h=True AND T.No = [Yes]",
         "SELECT a FROM T WHERE f=0 AND g<>1 AND h=1 AND T.No = [Yes]"},
        {"SELECT a FROM T WHERE s = 'No' AND n = #bad#",
         "SELECT a FROM T WHERE s = 'No' AND n = #bad#"},
        // Marks inside names and literals are text, not operators.
        {"SELECT [a&b;\"c#1/1/95#] FROM T WHERE s = \"x;&'Yes\" AND t = 'say \"\"hi'",
         "SELECT [a&b;\"c#1/1/95#] FROM T WHERE s = 'x;&''Yes' AND t = 'say \"\"hi'"},
        {"SELECT \"say \"\"hi\"\"\" AS q, 'it''s' FROM T",
         "SELECT 'say \"hi\"' AS q, 'it''s' FROM T"},
        // Only whole words are values, and not where they name a column.
        {"SELECT Yesterday, NoteNo, T!Yes, [T].False, Format$([d], \"yyyy\") FROM T WHERE b=false",
         "SELECT Yesterday, NoteNo, T!Yes, [T].False, Format$([d], 'yyyy') FROM T WHERE b=0"},
        // A literal the text leaves open stays as written, so SQLite refuses the view instead of
        // storing a shorter text.
        {"SELECT a FROM T WHERE s = \"open", "SELECT a FROM T WHERE s = \"open"},
    });
}

TEST(JetViewTranslation, MovesTopToALimitAtTheEnd) {
    expectRewrites({
        {"select distinctrow top 3\r\n  a FROM T;", "select a FROM T\r\nLIMIT 3"},
        {"SELECT DISTINCT TOP 10 T.a FROM T ORDER BY T.a DESC;",
         "SELECT DISTINCT T.a FROM T ORDER BY T.a DESC\r\nLIMIT 10"},
        // A share of the rows has no LIMIT form: it stays for SQLite to refuse, however it is
        // spaced.
        {"SELECT TOP 5 PERCENT a FROM T", "SELECT TOP 5 PERCENT a FROM T"},
        {"SELECT TOP 5  PERCENT a FROM T", "SELECT TOP 5  PERCENT a FROM T"},
        {"SELECT TOP 5\r\nPERCENT a FROM T", "SELECT TOP 5\r\nPERCENT a FROM T"},
        {"SELECT TOP 5 PERCENTAGE FROM T", "SELECT PERCENTAGE FROM T\r\nLIMIT 5"},
        // Only a whole count right after SELECT [DISTINCT] is a row count.
        {"SELECT TOP 2.5 a FROM T", "SELECT TOP 2.5 a FROM T"},
        {"SELECT a FROM (SELECT TOP 2 b FROM T)", "SELECT a FROM (SELECT TOP 2 b FROM T)"},
    });
}
