/*
 * Opens sample Access databases from a temporary folder and checks what the catalogue reports
 * about tables, views, keys, indexes, columns and query texts. The helpers turn entries into lists
 * of strings, so that one comparison covers content and order together. Each test declares its
 * folder before its catalogue, and as locals are destroyed in reverse, the catalogue is gone
 * before the folder is.
 */
#include <gtest/gtest.h>

#include "AccessFixtures.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Open.h"

using namespace qz7;
using catalogue::Entry;
using test::TempFolder;

namespace {

// The connection goes straight into the catalogue; the tests hold no handle of their own to it.
std::unique_ptr<catalogue::SchemaCatalogue> openJet(const QString& path) {
    return catalogue::openCatalogue(db::open(test::jetConnectionText(path)));
}

// Keeps the order of entries(), so comparing the result with a list also checks how the catalogue
// sorts.
QStringList namesOfType(catalogue::SchemaCatalogue& catalogue, const QString& type) {
    QStringList names;
    for (const Entry& entry : catalogue.entries())
        if (entry.type == type) names << entry.name;
    return names;
}

// Gives type, name, related table and columns, as in "2 OrdersOrder Details Orders
// (OrderID->OrderID)". A primary key has no related table, which leaves two spaces in a row: "1
// PrimaryKey  (OrderID)".
QString keyText(const catalogue::Key& key) {
    QStringList columns;
    for (const catalogue::KeyColumn& column : key.columns)
        columns << (column.relatedColumn.isEmpty()
                        ? column.name
                        : column.name + QStringLiteral("->") + column.relatedColumn);
    // The three texts go into a single arg() call, which fills their places in one pass; chained
    // calls would also replace a %n that happened to occur in a name.
    return QStringLiteral("%1 %2 %3 (%4)")
        .arg(key.type)
        .arg(key.name, key.relatedTable, columns.join(u','));
}

QStringList keyTexts(const Entry& entry) {
    QStringList texts;
    for (const catalogue::Key& key : entry.keys) texts << keyText(key);
    return texts;
}

// Reads the column rows rather than the entry's column collection; the two are ordered
// differently.
QStringList rowNames(catalogue::SchemaCatalogue& catalogue, const QString& table) {
    QStringList names;
    for (const catalogue::ColumnRow& row : catalogue.columnRows(table)) names << row.columnName;
    return names;
}

}  // namespace

// Tables by name (no MSys tables), then the saved select and union queries without parameters.
TEST(JetCatalogue, NorthwindListsUserTablesThenItsViews) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    auto catalogue = openJet(path);
    EXPECT_EQ(namesOfType(*catalogue, QStringLiteral("TABLE")),
              QStringList({"Categories", "Customers", "Employees", "Order Details", "Orders",
                           "Products", "Shippers", "Suppliers", "Umsätze"}));
    const QStringList views = namesOfType(*catalogue, QStringLiteral("VIEW"));
    EXPECT_EQ(views.size(), 19);
    // The nine tables take positions 0 to 8, so position 9 must hold the first view. This is what
    // proves that views come after all the tables.
    EXPECT_EQ(catalogue->entries().at(9).name, QStringLiteral("Alphabetical List of Products"));
    // parameter queries, the crosstab and Access's hidden form queries are no views
    for (const char* other :
         {"Employee Sales by Country", "Sales by Year", "Quarterly Orders by Product"})
        EXPECT_FALSE(views.contains(QLatin1String(other))) << other;
    // Covers tables and views alike: neither kind may let a hidden name through, and both need a
    // creation date.
    for (const Entry& entry : catalogue->entries()) {
        EXPECT_FALSE(entry.name.startsWith(u'~') || entry.name.startsWith(QStringLiteral("MSys")));
        EXPECT_TRUE(entry.dateCreated.isValid()) << entry.name.toStdString();
    }
    // One exact date, since a wrongly converted one could still be valid.
    EXPECT_EQ(catalogue->entry(QStringLiteral("Orders"))->dateCreated.date(), QDate(1995, 9, 13));
}

// Primary key first (composite on Order Details), then one foreign key per relationship with its
// columns and referenced columns; the relationships' pseudo-indexes are not indexes.
TEST(JetCatalogue, KeysComeFromThePrimaryIndexAndTheRelationships) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    auto catalogue = openJet(path);
    EXPECT_EQ(keyTexts(*catalogue->entry(QStringLiteral("Order Details"))),
              QStringList({"1 PrimaryKey  (OrderID,ProductID)",
                           "2 OrdersOrder Details Orders (OrderID->OrderID)",
                           "2 ProductsOrder Details Products (ProductID->ProductID)"}));
    // ShipVia->ShipperID is the only pair here whose names differ, so it alone would reveal the
    // two sides being swapped.
    EXPECT_EQ(keyTexts(*catalogue->entry(QStringLiteral("Orders"))),
              QStringList({"1 PrimaryKey  (OrderID)",
                           "2 CustomersOrders Customers (CustomerID->CustomerID)",
                           "2 EmployeesOrders Employees (EmployeeID->EmployeeID)",
                           "2 ShippersOrders Shippers (ShipVia->ShipperID)"}));
    // Counted over the whole catalogue, so that a relationship reported twice or on the wrong side
    // as well changes the sum.
    int foreignKeys = 0;
    for (const Entry& entry : catalogue->entries()) {
        for (const catalogue::Key& key : entry.keys)
            foreignKeys += key.type == catalogue::kForeignKey;
        // An index without columns would show that something other than a real index got into the
        // list.
        for (const catalogue::Index& index : entry.indexes)
            EXPECT_FALSE(index.columns.isEmpty()) << index.name.toStdString();
    }
    // Order Details has two and Orders three, as compared above; the other two belong to other
    // entries.
    EXPECT_EQ(foreignKeys, 7);
    const QList<catalogue::Index> indexes =
        catalogue->entry(QStringLiteral("Order Details"))->indexes;
    // Asserted rather than expected, because indexes[1] below would read past the end of a shorter
    // list.
    ASSERT_EQ(indexes.size(), 3);
    // Unlike the key list, the index list does not put the primary key first: here it stands
    // second of three.
    EXPECT_EQ(indexes[1].name, QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(indexes[1].primaryKey && indexes[1].unique);
    EXPECT_EQ(indexes[1].columns, QStringList({"OrderID", "ProductID"}));
    EXPECT_TRUE(
        catalogue->entry(QStringLiteral("Categories"))->indexes.at(0).unique);  // CategoryName
}

// On Jet 4 a relationship to Access's own system tables is no foreign key.
TEST(JetCatalogue, Jet4RelationshipsBetweenUserTablesOnly) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "indexTestV2000.mdb");
    auto catalogue = openJet(path);
    EXPECT_EQ(namesOfType(*catalogue, QStringLiteral("TABLE")),
              QStringList({"Table1", "Table2", "Table3"}));
    // A foreign key's name joins the table referred to and the table that owns the key:
    // Table2Table1 belongs to Table1 and points to Table2.
    EXPECT_EQ(keyTexts(*catalogue->entry(QStringLiteral("Table1"))),
              QStringList({"1 PrimaryKey  (id)", "2 Table2Table1 Table2 (otherfk1->id)",
                           "2 Table3Table1 Table3 (otherfk2->id)"}));
}

// Jet types as ADO codes with ADO's sizes, the properties the generators read, and the two
// column orders: by name in the collection, declared in the column rows.
TEST(JetCatalogue, ColumnsCarryAdoTypesDefaultsAndNullability) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(nwind, folder, "nwind.mdb");
    QZ7_ACCESS_FIXTURE(jet4, folder, "test2V2000.mdb");
    auto catalogue = openJet(nwind);
    // One row per column: ADO type code, defined size, default, nullability and autoincrement.
    // Text sizes count characters, so CustomerID has 5, while the number columns give their width
    // in bytes, such as 4 for OrderID. Discontinued is declared with =No and has to arrive as 0.
    const struct {
        const char* table;
        const char* column;
        int type;
        qint64 size;
        QVariant defaultValue;
        bool nullable;
        bool autoincrement;
    } cases[] = {
        {"Orders", "OrderID", 3, 4, QString(), false, true},
        {"Orders", "Freight", 6, 8, 0, true, false},
        {"Orders", "OrderDate", 7, 8, QString(), true, false},
        {"Orders", "CustomerID", 202, 5, QString(), true, false},
        {"Products", "Discontinued", 11, 2, 0, true, false},            // "=No"
        {"Products", "ProductName", 202, 40, QString(), false, false},  // Required
        {"Order Details", "Quantity", 2, 2, 1, false, false},
        {"Order Details", "Discount", 4, 4, 0, false, false},
        {"Categories", "Description", 203, 536870910, QString(), true, false},
        {"Categories", "Picture", 205, 1073741823, QString(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const catalogue::Column* column =
            catalogue->entry(QString::fromUtf8(c.table))->column(QLatin1String(c.column));
        // A missing column ends the whole test here, as the lines below dereference the pointer.
        ASSERT_TRUE(column);
        EXPECT_EQ(column->type, c.type);
        EXPECT_EQ(column->definedSize, c.size);
        // Compared as text, so the number type that holds the default does not matter: a qlonglong
        // 0 matches the int 0 of the row.
        EXPECT_EQ(column->property(QStringLiteral("Default"))->value.toString(),
                  c.defaultValue.toString());
        EXPECT_EQ(column->nullable(), c.nullable);
        EXPECT_EQ(column->property(QStringLiteral("Autoincrement"))->value.toBool(),
                  c.autoincrement);
    }
    // This table suits the check because its two orders differ: UnitPrice is last by name but
    // third as declared, and Discount is first by name but last as declared.
    const Entry* details = catalogue->entry(QStringLiteral("Order Details"));
    QStringList collection;
    for (const catalogue::Column& column : details->columns) collection << column.name;
    EXPECT_EQ(collection,
              QStringList({"Discount", "OrderID", "ProductID", "Quantity", "UnitPrice"}));
    EXPECT_EQ(rowNames(*catalogue, QStringLiteral("Order Details")),
              QStringList({"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"}));

    // Jet 4 stores text sizes in bytes; ADO reports characters.
    auto projects = openJet(jet4);
    // 255 characters take up 510 bytes at two bytes each, so an unconverted size would show up as
    // 510.
    EXPECT_EQ(projects->entry(QStringLiteral("MSP_PROJECTS"))
                  ->column(QStringLiteral("PROJ_NAME"))
                  ->definedSize,
              255);
}

// Every saved select query of Northwind comes back as SQL with its FROM part, and a few compare
// whole: nested joins, grouping, TOP with descending order, an alias of a table and a union.
TEST(JetCatalogue, NorthwindViewTextsAreRebuiltFromTheirRows) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    auto catalogue = openJet(path);
    // Checks only the outline that the listed views share: SELECT at the start, FROM on a line of
    // its own, and a semicolon with a line break at the end.
    for (const QString& view : namesOfType(*catalogue, QStringLiteral("VIEW"))) {
        SCOPED_TRACE(view.toStdString());
        const QString text = catalogue->viewText(view);
        EXPECT_TRUE(text.startsWith(QStringLiteral("SELECT ")));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nFROM ")));
        EXPECT_TRUE(text.endsWith(QStringLiteral(";\r\n")));
        // The right outline is not enough; reading the view must not throw either.
        EXPECT_NO_THROW(catalogue->readAll(view));
    }
    // The longer texts are compared with files, the short ones below with literals.
    EXPECT_EQ(catalogue->viewText(QStringLiteral("Invoices")),
              test::expectedJetText(QStringLiteral("nwind_invoices.sql")));
    EXPECT_EQ(catalogue->viewText(QStringLiteral("Product Sales for 1995")),
              test::expectedJetText(QStringLiteral("nwind_product_sales_for_1995.sql")));
    EXPECT_EQ(catalogue->viewText(QStringLiteral("Ten Most Expensive Products")),
              QStringLiteral("SELECT DISTINCTROW TOP 10 Products.ProductName AS "
                             "TenMostExpensiveProducts, Products.UnitPrice\r\n"
                             "FROM Products\r\n"
                             "ORDER BY Products.UnitPrice DESC;\r\n"));
    // The alias contains a space and so needs brackets wherever it is used, while the plain name
    // Products gets none.
    EXPECT_EQ(catalogue->viewText(QStringLiteral("Current Product List")),
              QStringLiteral("SELECT [Product List].ProductID, [Product List].ProductName\r\n"
                             "FROM Products AS [Product List]\r\n"
                             "WHERE ((([Product List].Discontinued)=No))\r\n"
                             "ORDER BY [Product List].ProductName;\r\n"));
    // The comparison is exact, including the space before the first line break. ORDER BY comes
    // once, after the last part, and applies to the whole union.
    EXPECT_EQ(
        catalogue->viewText(QStringLiteral("Customers and Suppliers by City")),
        QStringLiteral("SELECT City, CompanyName, ContactName, \"Customers\" AS [Relationship] \r\n"
                       "FROM Customers\r\n"
                       "UNION SELECT City, CompanyName, ContactName, \"Suppliers\"\r\n"
                       "FROM Suppliers\r\n"
                       "ORDER BY City, CompanyName;\r\n"));
    // A table has no view text, and a query with parameters is not listed as a view, so both names
    // are refused.
    EXPECT_THROW(catalogue->viewText(QStringLiteral("Orders")), db::Error);
    EXPECT_THROW(catalogue->viewText(QStringLiteral("Sales by Year")), db::Error);
}

// A view's columns are named and typed from what it selects; two of one name are qualified.
TEST(JetCatalogue, ViewColumnsFollowTheirSources) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    auto catalogue = openJet(path);
    EXPECT_EQ(rowNames(*catalogue, QStringLiteral("Ten Most Expensive Products")),
              QStringList({"TenMostExpensiveProducts", "UnitPrice"}));
    const Entry* top = catalogue->entry(QStringLiteral("Ten Most Expensive Products"));
    // The alias keeps the size of its source: 40 is the size of Products.ProductName in the column
    // test above.
    EXPECT_EQ(top->column(QStringLiteral("TenMostExpensiveProducts"))->definedSize, 40);
    EXPECT_EQ(top->column(QStringLiteral("UnitPrice"))->type, catalogue::ado::kCurrency);
    const QStringList invoices = rowNames(*catalogue, QStringLiteral("Invoices"));
    // Invoices selects CompanyName from both Customers and Shippers, so each is reported with its
    // table in front.
    EXPECT_TRUE(invoices.contains(QStringLiteral("Customers.CompanyName")));
    EXPECT_TRUE(invoices.contains(QStringLiteral("Shippers.CompanyName")));
    EXPECT_EQ(invoices.size(), 26);
    // "Products.*" and a column read through another view
    EXPECT_EQ(rowNames(*catalogue, QStringLiteral("Alphabetical List of Products")).size(), 11);
    EXPECT_EQ(rowNames(*catalogue, QStringLiteral("Category Sales for 1995")),
              QStringList({"CategoryName", "CategorySales"}));
    // The size survives the detour through the other view.
    EXPECT_EQ(catalogue->entry(QStringLiteral("Category Sales for 1995"))
                  ->column(QStringLiteral("CategoryName"))
                  ->definedSize,
              15);
}

// Jet 4's saved queries: only the select and the union query are views; DISTINCT, a LEFT JOIN
// nested in an INNER JOIN with two conditions, and UNION ALL.
TEST(JetCatalogue, Jet4QueriesOfEveryKind) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "queryTestV2000.mdb");
    auto catalogue = openJet(path);
    EXPECT_EQ(namesOfType(*catalogue, QStringLiteral("VIEW")),
              QStringList({"SelectQuery", "UnionQuery"}));
    // The whole text is compared here, whereas the union below is only searched for the place
    // where two of its parts meet.
    EXPECT_EQ(catalogue->viewText(QStringLiteral("SelectQuery")),
              test::expectedJetText(QStringLiteral("querytest_select_query.sql")));
    // The parts keep their own spelling, "Select" included; UNION ALL is put between them.
    EXPECT_TRUE(
        catalogue->viewText(QStringLiteral("UnionQuery"))
            .contains(QStringLiteral(
                "Select Table2.col1, Table2.col2\r\nUNION ALL Select Table3.col1, Table3.col2")));
    // All six columns carry their table's name because col1, col2 and col3 are each selected from
    // two tables.
    EXPECT_EQ(rowNames(*catalogue, QStringLiteral("SelectQuery")),
              QStringList({"Table1.col1", "Table1.col2", "Table1.col3", "Table2.col1",
                           "Table2.col2", "Table3.col3"}));
}
