/*
 * Creates small SQLite databases from lists of SQL statements and checks how the catalogue
 * describes them. The fixture runs each test twice, once on a plain SQLite file and once on a
 * store opened with a password, and expects the same answers from both. SetUp loads kSchema
 * through openSource, and two tests replace that source with a database of their own. Free
 * functions flatten keys, indexes and columns into text, so a whole list is compared at once,
 * order included. A separate last test plants a table that SQLite cannot load and checks that the
 * error names it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"
#include "store/StoreConnection.h"

using namespace qz7;
using catalogue::Entry;
using catalogue::SchemaCatalogue;

namespace {

// A small ERP-like source: a declared column order that differs from name order, defaults of
// every kind, composite and self-referencing keys, named and unnamed constraints, views on views
// and a view whose table was dropped.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE Customer (\n"
                   "  CustNo INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                   "  CustName VARCHAR(50) NOT NULL DEFAULT 'N/A',\n"
                   "  AddrLine TEXT,\n"
                   "  CustCode CHAR(10) CONSTRAINT uq_custcode UNIQUE,\n"
                   "  Balance CURRENCY DEFAULT 0,\n"
                   "  Rate DOUBLE DEFAULT 1.5,\n"
                   "  Note MEMO DEFAULT 'it''s',\n"
                   "  Created DATETIME DEFAULT CURRENT_TIMESTAMP,\n"
                   "  Spare INT DEFAULT NULL)"),
    QStringLiteral(
        "CREATE TABLE Item (ItemCode VARCHAR(20) PRIMARY KEY, ItemName NVARCHAR(60),"
        " ItemAlt VARCHAR(20) UNIQUE, CONSTRAINT [UQ Item (Name)] UNIQUE (ItemName, \"ItemAlt\"))"),
    QStringLiteral("CREATE INDEX IX_ItemName ON Item (ItemName DESC, ItemAlt)"),
    QStringLiteral("CREATE TABLE OrderHead (\n"
                   "  OrdBranch TEXT(4) NOT NULL,\n"
                   "  OrdNo INT NOT NULL,\n"
                   "  OrdCust INTEGER CONSTRAINT FK_Order_Customer REFERENCES Customer,\n"
                   "  OrdDate DATE, -- a comment, PRIMARY KEY\n"
                   "  CONSTRAINT PK_OrderHead PRIMARY KEY (OrdBranch, OrdNo))"),
    QStringLiteral("CREATE TABLE OrderLine (\n"
                   "  LineNo INT NOT NULL,\n"
                   "  LineOrdNo INT NOT NULL,\n"
                   "  LineBranch TEXT(4) NOT NULL,\n"
                   "  LineParent INT CONSTRAINT nn_parent NOT NULL REFERENCES OrderLine (LineNo),\n"
                   "  LineItem TEXT(20),\n"
                   "  PRIMARY KEY (LineBranch, LineOrdNo, LineNo),\n"
                   "  CONSTRAINT FK_Line_Head FOREIGN KEY (LineBranch, LineOrdNo) REFERENCES "
                   "OrderHead (OrdBranch, OrdNo),\n"
                   "  FOREIGN KEY (LineBranch, LineOrdNo, LineParent) REFERENCES OrderLine,\n"
                   "  FOREIGN KEY (LineItem) REFERENCES Item (ItemCode),\n"
                   "  FOREIGN KEY (LineItem) REFERENCES Item,\n"
                   "  UNIQUE (LineItem, LineNo))"),
    QStringLiteral("CREATE INDEX IX_LineItem ON OrderLine (LineItem)"),
    QStringLiteral(
        "CREATE VIEW \"Cust View\" AS SELECT CustNo, CustName AS VName, CustNo * 2 FROM Customer"),
    QStringLiteral("CREATE VIEW \"O'Brien view\" AS SELECT * FROM \"Cust View\""),
    QStringLiteral("CREATE VIEW VCustTotal (VCust, VCount) AS\n"
                   "SELECT c.CustNo, count(*)\n"
                   "  FROM \"Cust View\" c JOIN OrderHead o ON o.OrdCust = c.CustNo\n"
                   " GROUP BY c.CustNo"),
    QStringLiteral("CREATE TABLE Gone (x INT)"),
    QStringLiteral("CREATE VIEW VBroken AS SELECT x FROM Gone"),
    QStringLiteral("DROP TABLE Gone"),
};

// PlainFile is opened with a Provider=SQLite connection text, Store with a connection string made
// from path and password.
enum class SourceKind { PlainFile, Store };

// The result becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
std::string kindName(const ::testing::TestParamInfo<SourceKind>& info) {
    return info.param == SourceKind::Store ? "Store" : "PlainFile";
}

// Writes a key as type, name, related table and columns, as in "2 FK_Order_Customer
// Customer(OrdCust=CustNo)". Primary and unique keys have no related table, which leaves a space
// before the bracket: "1 PK_Customer (CustNo)".
QString keyText(const catalogue::Key& key) {
    QStringList columns;
    for (const catalogue::KeyColumn& c : key.columns)
        columns << (c.relatedColumn.isEmpty() ? c.name : c.name + u'=' + c.relatedColumn);
    // All four texts go into a single arg call, which fills the markers in one pass. With chained
    // calls, a "%1" inside a name such as the table T%1 would itself be taken for a marker. This
    // form accepts only strings, hence the QString::number.
    return QStringLiteral("%1 %2 %3(%4)")
        .arg(QString::number(key.type), key.name, key.relatedTable, columns.join(u','));
}

QStringList keyTexts(const Entry& entry) {
    QStringList texts;
    for (const catalogue::Key& key : entry.keys) texts << keyText(key);
    return texts;
}

// Writes an index as its name, then " pk" and " unique" where they apply, then its columns:
// "PK_Customer pk unique(CustNo)". The catalogue's order is kept, and the tests rely on it.
QStringList indexTexts(const Entry& entry) {
    QStringList texts;
    for (const catalogue::Index& index : entry.indexes)
        texts << QStringLiteral("%1%2%3(%4)")
                     .arg(index.name, index.primaryKey ? QStringLiteral(" pk") : QString(),
                          index.unique ? QStringLiteral(" unique") : QString(),
                          index.columns.join(u','));
    return texts;
}

QStringList columnNames(const Entry& entry) {
    QStringList names;
    for (const catalogue::Column& c : entry.columns) names << c.name;
    return names;
}

class SqliteCatalogueTest : public ::testing::TestWithParam<SourceKind> {
protected:
    // Writes a new database file and opens the catalogue on it. A test that calls this again
    // passes another file name, because the source from SetUp stays open on source.db until the
    // new one is assigned over it.
    std::unique_ptr<SchemaCatalogue> openSource(const QStringList& statements,
                                                const QString& file = QStringLiteral("source.db")) {
        const QString path = folder.file(file);
        QString text;
        if (GetParam() == SourceKind::Store) {
            // The password given when the store is created must be the one in the connection
            // string below, or the store could not be opened.
            test::createStore(path, QStringLiteral("pw"), statements);
            text = store::StoreConnectionString(path, QStringLiteral("pw"));
        } else {
            test::createSqliteFile(path, statements);
            text = QStringLiteral("Provider=SQLite;Data Source=") + path;
        }
        return catalogue::openCatalogue(db::open(text));
    }
    void SetUp() override { source = openSource(kSchema); }
    // The order matters: releasing the catalogue first lets its connection become idle, so closing
    // idle connections afterwards reaches it too. Otherwise the file could still be open when the
    // temporary folder is removed, which Windows does not allow.
    void TearDown() override {
        source.reset();
        db::closeIdleConnections();
    }
    // Throws with the name if the entry is missing, so the test reports which one instead of
    // following a null pointer.
    const Entry& entry(const QString& name) {
        const Entry* found = source->entry(name);
        if (!found) throw std::runtime_error("no entry " + name.toStdString());
        return *found;
    }

    // Declared before source so that the folder outlives the catalogue reading a file in it.
    test::TempFolder folder;
    std::unique_ptr<SchemaCatalogue> source;
};

// AUTOINCREMENT on Customer makes SQLite create its own sqlite_sequence table, which must not be
// listed. The dropped table Gone is absent too, while VBroken, the view that selects from it,
// stays.
TEST_P(SqliteCatalogueTest, EntriesComeInCreationOrderWithoutInternalTables) {
    QStringList listed;
    for (const Entry& e : source->entries()) listed << e.type + u' ' + e.name;
    EXPECT_EQ(listed, QStringList({"TABLE Customer", "TABLE Item", "TABLE OrderHead",
                                   "TABLE OrderLine", "VIEW Cust View", "VIEW O'Brien view",
                                   "VIEW VCustTotal", "VIEW VBroken"}));
    EXPECT_EQ(source->entryCount(), 8);
    // SQLite's schema table records no creation time, so the date stays invalid.
    EXPECT_FALSE(entry(QStringLiteral("Customer")).dateCreated.isValid());
}

// AddrLine is declared third but comes first by name, so a mix-up of the two orders shows at once.
// The rows are asked for as "customer", which also covers the caseless lookup.
TEST_P(SqliteCatalogueTest, CollectionIsByNameAndColumnRowsByDeclaration) {
    EXPECT_EQ(columnNames(entry(QStringLiteral("Customer"))),
              QStringList({"AddrLine", "Balance", "Created", "CustCode", "CustName", "CustNo",
                           "Note", "Rate", "Spare"}));
    QStringList declared;
    int position = 0;
    for (const catalogue::ColumnRow& row : source->columnRows(QStringLiteral("customer"))) {
        declared << row.columnName;
        EXPECT_EQ(row.ordinalPosition, ++position);
    }
    EXPECT_EQ(declared, QStringList({"CustNo", "CustName", "AddrLine", "CustCode", "Balance",
                                     "Rate", "Note", "Created", "Spare"}));
    EXPECT_TRUE(source->columnRows(QStringLiteral("NoSuchTable")).empty());
}

// SQLite keeps declared types as plain text, so type and size have to be worked out from that
// text. VARCHAR(50) gives size 50, TEXT(4) gives the same type with size 4, and TEXT without a
// length becomes the long text type with its fixed large size.
TEST_P(SqliteCatalogueTest, ColumnTypesSizesAndProperties) {
    struct Case {
        const char* table;
        const char* column;
        int type;
        qint64 size;
        bool nullable;
        bool autoIncrement;
    };
    // ItemCode is nullable because SQLite accepts nulls in a primary key that is not an INTEGER
    // one, unless NOT NULL is declared. A view column takes the type of the column behind it, so
    // VName has the 50 characters of CustName; the unnamed expression goes by its own text and
    // falls back to size 255.
    const Case cases[] = {
        {"Customer", "CustNo", 3, 4, false, true},  // rowid alias: never null
        {"Customer", "CustName", 202, 50, false, false},
        {"Customer", "AddrLine", 203, 536870910, true, false},
        {"Customer", "Note", 203, 536870910, true, false},
        {"Customer", "Balance", 6, 8, true, false},
        {"Customer", "Created", 7, 8, true, false},
        {"OrderHead", "OrdBranch", 202, 4, false, false},
        {"OrderHead", "OrdNo", 3, 4, false, false},
        {"Item", "ItemCode", 202, 20, true, false},  // a text key is no rowid alias
        {"Cust View", "VName", 202, 50, true, false},
        {"Cust View", "CustNo * 2", 202, 255, true, false},  // an expression has no declared type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const catalogue::Column* column =
            entry(QString::fromLatin1(c.table)).column(QString::fromLatin1(c.column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->type, c.type);
        EXPECT_EQ(column->definedSize, c.size);
        EXPECT_EQ(column->nullable(), c.nullable);
        // The property must exist on every column, those of views included, because its value is
        // read right after.
        ASSERT_NE(column->property(QStringLiteral("Autoincrement")), nullptr);
        EXPECT_EQ(column->property(QStringLiteral("Autoincrement"))->value.toBool(),
                  c.autoIncrement);
    }
}

// SQLite hands back a default as the SQL text of its declaration, so the reader has to turn it
// into a value. 'it''s' loses its quotes and the doubled apostrophe, 0 becomes a whole number and
// 1.5 a double.
TEST_P(SqliteCatalogueTest, DefaultsAreValues) {
    const Entry& customer = entry(QStringLiteral("Customer"));
    const auto defaultOf = [&](const char* column) {
        return customer.column(QString::fromLatin1(column))
            ->property(QStringLiteral("Default"))
            ->value;
    };
    EXPECT_EQ(defaultOf("CustName"), QVariant(QStringLiteral("N/A")));
    EXPECT_EQ(defaultOf("Note"), QVariant(QStringLiteral("it's")));
    EXPECT_EQ(defaultOf("Balance"), QVariant(qlonglong(0)));
    EXPECT_EQ(defaultOf("Rate"), QVariant(1.5));
    EXPECT_EQ(defaultOf("Spare"), QVariant(QStringLiteral("")));     // DEFAULT NULL
    EXPECT_EQ(defaultOf("AddrLine"), QVariant(QStringLiteral("")));  // no default
    // A keyword default is no literal, so it remains text in its SQL spelling.
    EXPECT_EQ(defaultOf("Created"), QVariant(QStringLiteral("CURRENT_TIMESTAMP")));
    // Every column of every entry carries both properties the generators read.
    for (const Entry& e : source->entries())
        for (const catalogue::Column& c : e.columns) {
            EXPECT_NE(c.property(QStringLiteral("Default")), nullptr) << c.name.toStdString();
            EXPECT_NE(c.property(QStringLiteral("Nullable")), nullptr) << c.name.toStdString();
        }
}

// Primary keys come first, then foreign keys, then unique ones, whatever the order of declaration:
// the foreign key of OrderHead is declared ahead of its primary key and still comes second.
TEST_P(SqliteCatalogueTest, KeysInOrderWithNamesAndRelatedColumns) {
    // The primary key has no name in the SQL and gets PK_ and the table name. The UNIQUE on
    // CustCode keeps the name given in its column definition.
    EXPECT_EQ(keyTexts(entry(QStringLiteral("Customer"))),
              QStringList({"1 PK_Customer (CustNo)", "3 uq_custcode (CustCode)"}));
    // An unnamed UNIQUE goes by the name of SQLite's automatic index. It is number 2 here because
    // the primary key on ItemCode, declared first, took number 1. The bracketed constraint name
    // must survive with its space and parentheses.
    EXPECT_EQ(keyTexts(entry(QStringLiteral("Item"))),
              QStringList({"1 PK_Item (ItemCode)", "3 sqlite_autoindex_Item_2 (ItemAlt)",
                           "3 UQ Item (Name) (ItemName,ItemAlt)"}));
    // A column-level CONSTRAINT name; no referenced column given: the related table's key.
    EXPECT_EQ(keyTexts(entry(QStringLiteral("OrderHead"))),
              QStringList({"1 PK_OrderHead (OrdBranch,OrdNo)",
                           "2 FK_Order_Customer Customer(OrdCust=CustNo)"}));
    // Declaration order; a CONSTRAINT naming NOT NULL does not name the REFERENCES after it;
    // unnamed keys to the same table are numbered.
    EXPECT_EQ(keyTexts(entry(QStringLiteral("OrderLine"))),
              QStringList(
                  {"1 PK_OrderLine (LineBranch,LineOrdNo,LineNo)",
                   "2 FK_OrderLine_OrderLine OrderLine(LineParent=LineNo)",
                   "2 FK_Line_Head OrderHead(LineBranch=OrdBranch,LineOrdNo=OrdNo)",
                   "2 FK_OrderLine_OrderLine_2 OrderLine(LineBranch=LineBranch,LineOrdNo=LineOrdNo,"
                   "LineParent=LineNo)",
                   "2 FK_OrderLine_Item Item(LineItem=ItemCode)",
                   "2 FK_OrderLine_Item_2 Item(LineItem=ItemCode)",
                   "3 sqlite_autoindex_OrderLine_2 (LineItem,LineNo)"}));
    // A view has no keys of its own, even when the tables under it do.
    EXPECT_TRUE(entry(QStringLiteral("VCustTotal")).keys.isEmpty());
}

// The generated names of unnamed keys carry the table names whole, whatever they hold: a "%1"
// in a name must not take the place of the repeat number.
TEST_P(SqliteCatalogueTest, UnnamedKeysOfATableNamedWithPercentSigns) {
    // Both columns refer to R without naming a column, so each resolves to its key RNo. The second
    // foreign key needs a number to stay distinct: FK_T%1_R, then FK_T%1_R_2. The table has no
    // primary key, so the list starts with type 2.
    source = openSource({QStringLiteral("CREATE TABLE R (RNo INTEGER PRIMARY KEY)"),
                         QStringLiteral("CREATE TABLE \"T%1\" (a INT REFERENCES R, b INT REFERENCES R)")},
                        QStringLiteral("percent.db"));
    EXPECT_EQ(keyTexts(entry(QStringLiteral("T%1"))),
              QStringList({"2 FK_T%1_R R(a=RNo)", "2 FK_T%1_R_2 R(b=RNo)"}));
}

TEST_P(SqliteCatalogueTest, IndexesIncludeThoseBackingKeys) {
    // The rowid alias has no SQLite index; it is reported as the primary key's index first.
    EXPECT_EQ(indexTexts(entry(QStringLiteral("Customer"))),
              QStringList({"PK_Customer pk unique(CustNo)", "uq_custcode unique(CustCode)"}));
    // Real indexes are listed from the newest to the oldest, so IX_ItemName, created after the
    // table, comes first. The automatic index behind the primary key appears as PK_Item, matching
    // the key's name, and the DESC on ItemName leaves no trace in the columns.
    EXPECT_EQ(
        indexTexts(entry(QStringLiteral("Item"))),
        QStringList({"IX_ItemName(ItemName,ItemAlt)", "UQ Item (Name) unique(ItemName,ItemAlt)",
                     "sqlite_autoindex_Item_2 unique(ItemAlt)", "PK_Item pk unique(ItemCode)"}));
    EXPECT_EQ(indexTexts(entry(QStringLiteral("OrderLine"))),
              QStringList({"IX_LineItem(LineItem)",
                           "sqlite_autoindex_OrderLine_2 unique(LineItem,LineNo)",
                           "PK_OrderLine pk unique(LineBranch,LineOrdNo,LineNo)"}));
}

// Only what follows AS is returned, with line breaks and indentation intact. The column list
// (VCust, VCount) belongs to the header and is cut off with it, so a caller that recreates the
// view must take those names from the entry's columns.
TEST_P(SqliteCatalogueTest, ViewTextIsTheQueryAsWritten) {
    EXPECT_EQ(source->viewText(QStringLiteral("VCustTotal")),
              QStringLiteral("SELECT c.CustNo, count(*)\n"
                             "  FROM \"Cust View\" c JOIN OrderHead o ON o.OrdCust = c.CustNo\n"
                             " GROUP BY c.CustNo"));
    EXPECT_EQ(source->viewText(QStringLiteral("O'Brien view")),
              QStringLiteral("SELECT * FROM \"Cust View\""));
    // A table has no query text, and asking for it is an error rather than a blank answer.
    EXPECT_THROW(source->viewText(QStringLiteral("Customer")), db::Error);
}

TEST_P(SqliteCatalogueTest, ReadAllProvesAViewOrNamesIt) {
    // This view selects from "Cust View", so reading it runs both queries, and its name needs
    // quoting for the apostrophe and the space.
    EXPECT_NO_THROW(source->readAll(QStringLiteral("O'Brien view")));
    EXPECT_NO_THROW(source->readAll(QStringLiteral("VCustTotal")));
    // The broken view is still listed; reading it fails with its name in the text.
    EXPECT_TRUE(entry(QStringLiteral("VBroken")).columns.isEmpty());
    // The error text has to name both the view that was asked for and the table it lacks, so a
    // user can tell which view failed and why.
    try {
        source->readAll(QStringLiteral("VBroken"));
        FAIL() << "a view on a dropped table was read";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"VBroken\""))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Gone"))) << e.text().toStdString();
    }
}

// Summaries come from one pragma per entry before the entries are read, from the entries after:
// the same either way.
TEST_P(SqliteCatalogueTest, SummariesAgreeWithTheEntries) {
    // Brings summaries into the same "type name count" form as the entries below, so both lists
    // can be compared directly.
    const auto texts = [](const std::vector<catalogue::EntrySummary>& summaries) {
        QStringList listed;
        for (const auto& s : summaries)
            listed << QStringLiteral("%1 %2 %3").arg(s.type, s.name).arg(s.columnCount);
        return listed;
    };
    const QStringList early = texts(source->summaries());
    QStringList fromEntries;
    for (const Entry& e : source->entries())
        fromEntries << QStringLiteral("%1 %2 %3").arg(e.type, e.name).arg(e.columns.size());
    EXPECT_EQ(early, fromEntries);
    EXPECT_EQ(texts(source->summaries()), fromEntries);
    // A view that cannot be resolved counts as having no columns; it neither fails the whole
    // listing nor drops out of it.
    EXPECT_TRUE(fromEntries.contains(QStringLiteral("VIEW VBroken 0")));
    EXPECT_TRUE(fromEntries.contains(QStringLiteral("TABLE Customer 9")));
}

TEST_P(SqliteCatalogueTest, EmptyDatabaseHasNoEntries) {
    // Setting user_version makes SQLite write a valid file that still has no tables. Without any
    // statement that writes, the file could stay at zero bytes.
    source = openSource({QStringLiteral("PRAGMA user_version = 1")}, QStringLiteral("empty.db"));
    EXPECT_TRUE(source->entries().empty());
    EXPECT_EQ(source->entryCount(), 0);
}

// Runs each TEST_P above for both kinds of file.
INSTANTIATE_TEST_SUITE_P(BothFileKinds, SqliteCatalogueTest,
                         ::testing::Values(SourceKind::PlainFile, SourceKind::Store), kindName);

// One unreadable table makes loading fail as a whole, and the error has to say which table it was.
// This needs no fixture, as a plain file is enough.
TEST(OpenCatalogue, TableThatCannotBeReadIsNamed) {
    // A virtual table whose module this program lacks, as a file made by another tool holds it.
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("vt.db"));
    // CREATE VIRTUAL TABLE would fail here for want of the module, so the row is written straight
    // into sqlite_master, which SQLite permits only while writable_schema is on. Fine is an
    // ordinary table beside it that must not be the one blamed.
    test::createSqliteFile(
        path,
        {QStringLiteral("CREATE TABLE Fine (a INT)"), QStringLiteral("PRAGMA writable_schema = ON"),
         QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql)"
                        " VALUES ('table', 'Odd', 'Odd', 0,"
                        " 'CREATE VIRTUAL TABLE Odd USING nosuchmodule(x)')")});
    // Opening stands outside the try block, so it has to succeed; the failure is expected only
    // when the tables are read.
    auto source =
        catalogue::openCatalogue(db::open(QStringLiteral("Provider=SQLite;Data Source=") + path));
    // Both ways of reading are tried on the same catalogue, summaries first, before any entries
    // could be loaded. The second round also shows that an earlier failure does not make a later
    // call succeed with a partial list.
    for (const bool summaries : {true, false}) {
        try {
            // The casts to void give both branches one type, which the conditional operator
            // requires, and discard the results.
            summaries ? (void)source->summaries() : (void)source->entries();
            FAIL() << "an unreadable table was loaded";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("table \"Odd\"")))
                << e.text().toStdString();
        }
    }
}

}  // namespace
