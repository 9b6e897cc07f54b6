/*
 * Checks the reading of Access files through a Jet connection, using sample files placed in a
 * temporary folder. Most tests turn a sample's path into a connection text and open it with
 * db::open, then look at passwords, refused writes, the accepted SELECT forms or the typed values.
 * Helpers read whole columns and write a password into a sample's header. The JetValue tests need
 * no file and feed numbers or bytes straight to the converters, while the last test comes in
 * through DataHelper.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <functional>

#include "AccessFixtures.h"
#include "db/Open.h"
#include "db/jet/JetConnection.h"
#include "db/jet/JetHeader.h"
#include "db/jet/JetValue.h"
#include "runtime/DataHelper.h"

using namespace qz7;
using test::TempFolder;

namespace {

const char* const kAllFixtures[] = {
    "nwind.mdb",          "DateTestDatabase.mdb",     "testV1997.mdb",
    "test2V2000.mdb",     "indexTestV2000.mdb",       "compIndexTestV2000.mdb",
    "queryTestV2000.mdb", "testUnicodeCompV2003.mdb", "adox_jet4.mdb"};

// Every value of one column, in the file's row order.
QVariantList columnValues(db::Connection& connection, const QString& table, const QString& column) {
    // The whole table is queried and the column picked from each row, because a Jet source refuses
    // a SELECT with a column list. The brackets admit names with spaces.
    QVariantList values;
    auto rows = connection.query(QStringLiteral("SELECT * FROM [%1]").arg(table));
    const int index = rows->columnIndex(column);
    while (rows->next()) values << rows->value(index);
    return values;
}

// For an empty table value(0) gives an invalid QVariant, so a comparison fails instead of reading
// past the list.
QVariant firstValue(db::Connection& connection, const QString& table, const QString& column) {
    return columnValues(connection, table, column).value(0);
}

// Changes the header in place; ReadWrite mode keeps the rest of the file. The file is closed on
// return, so the new header is written out before the caller opens it.
void setPassword(const QString& path, const QString& password) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray header = file.read(db::kJetHeaderSize);
    db::writeJetPassword(header, password);
    // The read left the position behind the header, so without this the new header would overwrite
    // the bytes that follow it.
    file.seek(0);
    file.write(header);
}

}  // namespace

// Every sample opens, with or without a password, as a read-only Jet source; the header decodes
// to an empty password on each, which holds only when both masks are right.
TEST(JetConnection, EveryUnprotectedSampleOpensWithAnyPassword) {
    TempFolder folder;
    for (const char* name : kAllFixtures) {
        SCOPED_TRACE(name);
        QZ7_ACCESS_FIXTURE(path, folder, name);
        EXPECT_EQ(db::readJetHeader(test::fileBytes(path).left(db::kJetHeaderSize)).password,
                  QString());
        // With no password in the file, a given one must be ignored and not compared.
        for (const QString& password : {QString(), QStringLiteral("anything")}) {
            const db::ConnectionPtr connection = db::open(test::jetConnectionText(path, password));
            EXPECT_EQ(connection->backend(), db::Backend::Jet);
            EXPECT_TRUE(connection->isReadOnly());
            EXPECT_TRUE(connection->engineVersion().contains(QStringLiteral("Jet")));
        }
    }
}

// A password written into a copy's header, on Jet 3 and on Jet 4: only that password opens it,
// libmdb still reads the copy, and no message shows a password.
TEST(JetConnection, AProtectedFileOpensOnlyWithItsPassword) {
    TempFolder folder;
    const QString secret = QStringLiteral("Kd7-Pass");
    const struct {
        const char* name;
        const char* table;
        int rows;
    } files[] = {{"nwind.mdb", "Shippers", 3}, {"indexTestV2000.mdb", "Table1", 4}};
    for (const auto& [name, table, rows] : files) {
        SCOPED_TRACE(name);
        QZ7_ACCESS_FIXTURE(path, folder, name);
        setPassword(path, secret);
        // Checks the header on its own first, so a failure here points at writing or decoding the
        // password and not at opening the file.
        EXPECT_EQ(db::readJetHeader(test::fileBytes(path).left(db::kJetHeaderSize)).password,
                  secret);
        // The second entry differs from the real password only in letter case, so the comparison
        // has to be exact. The empty one stands for a caller who gives none.
        for (const QString& wrong :
             {QString(), QStringLiteral("kd7-pass"), QStringLiteral("wrong")}) {
            try {
                db::open(test::jetConnectionText(path, wrong));
                ADD_FAILURE() << "opened with " << wrong.toStdString();
            } catch (const db::Error& e) {
                EXPECT_EQ(e.number(), db::errc::kWrongPassword);
                EXPECT_TRUE(e.text().contains(QLatin1String(name))) << e.text().toStdString();
                // Ignoring letter case also catches a message that repeats the password in altered
                // case.
                EXPECT_FALSE(e.text().contains(secret, Qt::CaseInsensitive));
                // Each text contains the empty string, so the check would fail for the empty
                // password whatever the message says.
                if (!wrong.isEmpty()) {
                    EXPECT_FALSE(e.text().contains(wrong));
                }
            }
        }
        // Comes after the failed attempts, so it also shows that they do not block the right
        // password.
        const db::ConnectionPtr connection = db::open(test::jetConnectionText(path, secret));
        int count = 0;
        for (auto cursor = connection->query(QStringLiteral("SELECT * FROM %1").arg(table));
             cursor->next();)
            ++count;
        EXPECT_EQ(count, rows);
    }
}

TEST(JetConnection, APasswordLongerThanTheFieldIsRefused) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "queryTestV2000.mdb");
    QByteArray header = test::fileBytes(path).left(db::kJetHeaderSize);
    // A password of 21 characters must throw and not be cut short, which would leave the file with
    // another password than the one asked for.
    EXPECT_THROW(db::writeJetPassword(header, QString(21, u'x')), db::Error);
    // A header cut to 100 bytes must be refused too, not read beyond its end.
    EXPECT_THROW(db::readJetHeader(header.left(100)), db::Error);
}

// Every write is refused with a text that names the file and the way to convert it; reading
// leaves the file's bytes as they were.
TEST(JetConnection, WritesAreRefusedAndTheFileStaysUntouched) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    // Taken before the file is opened, so the comparison at the end covers opening as well as
    // reading.
    const QByteArray before = test::fileBytes(path);
    const db::ConnectionPtr connection = db::open(test::jetConnectionText(path));
    // Covers a plain statement, one with parameters, and both ways to start a transaction.
    // Transactions are refused at their start, before any statement is run in them.
    const std::function<void()> writes[] = {
        [&] { connection->execute(QStringLiteral("DELETE FROM Orders")); },
        [&] {
            connection->execute(QStringLiteral("INSERT INTO Shippers VALUES (?, ?, ?)"),
                                {4, "x", "y"});
        },
        [&] { connection->begin(); },
        [&] { db::Transaction transaction(*connection); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "a write went through";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errc::kReadOnlySource);
            EXPECT_TRUE(e.text().contains(QStringLiteral("nwind.mdb")));
            EXPECT_TRUE(e.text().contains(QStringLiteral("qz7 store import")));
        }
    }
    // All 830 orders are still read after the refused DELETE. The byte comparison that follows
    // also covers changes a query would not show.
    EXPECT_EQ(columnValues(*connection, QStringLiteral("Orders"), QStringLiteral("OrderID")).size(),
              830);
    EXPECT_EQ(test::fileBytes(path), before);
}

// The statements a Jet file answers: whole tables by any quoting, and their empty WHERE 1=0 form.
TEST(JetConnection, AnswersSelectAllOfATableInEveryQuoting) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    const db::ConnectionPtr connection = db::open(test::jetConnectionText(path));
    // Besides the quoting, the cases vary letter case, spacing and a closing semicolon. The row
    // count tells a whole table from its empty form: the same table gives 2155 rows or 0.
    const struct {
        const char* sql;
        int rows;
    } cases[] = {
        {"SELECT * FROM [Order Details]", 2155},
        {"select * from \"Order Details\"", 2155},
        {"SELECT * FROM `order details`;", 2155},
        {"SELECT * FROM [Order Details] WHERE 1=0", 0},
        {"  SELECT  *  FROM  [Order Details]  WHERE  1 = 0 ", 0},
        {"SELECT * FROM Shippers", 3},
        {"SELECT * FROM [Umsätze] WHERE 1 = 0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rows = connection->query(QString::fromUtf8(c.sql));
        // Asked before the first row is read, so the columns must be known even where no row
        // follows.
        EXPECT_GE(rows->columnCount(), 3);
        int count = 0;
        while (rows->next()) ++count;
        EXPECT_EQ(count, c.rows);
    }
    EXPECT_EQ(
        connection->query(QStringLiteral("SELECT * FROM [Order Details] WHERE 1=0"))->columnNames(),
        QStringList({"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"}));

    // A column list, a real condition, an update and a name not served as a table must all throw.
    // Answering them as a plain SELECT * would hand the caller wrong rows without notice.
    for (const char* sql : {"SELECT OrderID FROM Orders", "SELECT * FROM Orders WHERE OrderID = 1",
                            "UPDATE Orders SET Freight = 0", "SELECT * FROM [Orders Qry]"}) {
        SCOPED_TRACE(sql);
        try {
            connection->query(QString::fromUtf8(sql));
            ADD_FAILURE() << "answered";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("nwind.mdb"))) << e.text().toStdString();
        }
    }
}

// Values come typed from the stored bytes: the dates libmdb's text gets wrong, exact currency,
// singles as typed, booleans, OLE objects and compressed Unicode text.
TEST(JetConnection, ReadsEachColumnTypeAsItsValue) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(dates, folder, "DateTestDatabase.mdb");
    QZ7_ACCESS_FIXTURE(mixed, folder, "testV1997.mdb");
    QZ7_ACCESS_FIXTURE(nwind, folder, "nwind.mdb");
    QZ7_ACCESS_FIXTURE(unicode, folder, "testUnicodeCompV2003.mdb");

    const db::ConnectionPtr dateFile = db::open(test::jetConnectionText(dates));
    QStringList years;
    for (const QVariant& value :
         columnValues(*dateFile, QStringLiteral("DateTest"), QStringLiteral("DateTimeCol")))
        years << QString::number(value.toDateTime().date().year());
    // The years 632 and 1898 lie before the day that Jet dates count from, so they are stored as
    // negative numbers; 9999 tests the far end.
    EXPECT_EQ(years, QStringList({"2021", "9999", "1898", "632", "2021", "2021"}));

    const db::ConnectionPtr mixedFile = db::open(test::jetConnectionText(mixed));
    auto rows = mixedFile->query(QStringLiteral("SELECT * FROM Table1"));
    // Steps to the second row, which the values below belong to.
    ASSERT_TRUE(rows->next() && rows->next());
    EXPECT_EQ(rows->value(QStringLiteral("A")), QVariant(QStringLiteral("abcdefg")));
    EXPECT_EQ(rows->value(QStringLiteral("C")).toLongLong(), 2);          // Byte
    EXPECT_EQ(rows->value(QStringLiteral("D")).toLongLong(), 222);        // Integer
    EXPECT_EQ(rows->value(QStringLiteral("E")).toLongLong(), 333333333);  // Long
    // EXPECT_EQ compares doubles exactly, so the value must be the very double that the literal
    // 444.555 gives, with no rounding error added on the way.
    EXPECT_EQ(rows->value(QStringLiteral("F")).toDouble(), 444.555);      // Currency
    EXPECT_EQ(rows->value(QStringLiteral("G")).toDateTime(),
              QDateTime(QDate(1974, 9, 21), QTime(0, 0)));
    EXPECT_EQ(rows->value(QStringLiteral("H")).toDouble(), 3.5);  // Double
    EXPECT_EQ(rows->value(QStringLiteral("I")), QVariant(true));
    EXPECT_EQ(rows->columnType(rows->columnIndex(QStringLiteral("G"))), db::ValueType::DateTime);

    const db::ConnectionPtr northwind = db::open(test::jetConnectionText(nwind));
    // Discount is stored as a single. Widened directly, 0.15 would become about 0.150000006 and
    // miss the set lookup below, so the reader has to round to the digits a single really holds.
    // 0.25 is exact in both sizes.
    QSet<double> discounts;
    for (const QVariant& value :
         columnValues(*northwind, QStringLiteral("Order Details"), QStringLiteral("Discount")))
        discounts.insert(value.toDouble());
    EXPECT_TRUE(discounts.contains(0.15) && discounts.contains(0.05) && discounts.contains(0.25));
    const QVariantList prices =
        columnValues(*northwind, QStringLiteral("Order Details"), QStringLiteral("UnitPrice"));
    EXPECT_EQ(prices.mid(0, 3), QVariantList({14.0, 9.8, 34.8}));  // order 10248, to the cent
    // The picture is larger than one page of the file, so its full size shows that the pieces were
    // joined.
    EXPECT_EQ(firstValue(*northwind, QStringLiteral("Categories"), QStringLiteral("Picture"))
                  .toByteArray()
                  .size(),
              10746);
    EXPECT_EQ(firstValue(*northwind, QStringLiteral("Orders"), QStringLiteral("ShipCity")),
              QVariant(QStringLiteral("Barquisimeto")));

    const db::ConnectionPtr unicodeFile = db::open(test::jetConnectionText(unicode));
    const QVariantList texts =
        columnValues(*unicodeFile, QStringLiteral("Table"), QStringLiteral("Unicode"));
    // Cyrillic and Japanese texts in one column show that decoding is not tied to a single script.
    EXPECT_TRUE(texts.contains(QVariant(QStringLiteral("Мир"))));
    EXPECT_TRUE(texts.contains(QVariant(QStringLiteral("漢字仮名交じり文"))));
}

TEST(JetValue, DatesCountFromTheEndOf1899InBothDirections) {
    // The whole part counts days from 30 December 1899, and the fraction runs forward from
    // midnight even when the number is negative. So -1.25 goes back one day to the 29th and then
    // on by a quarter day to 06:00, not back to 18:00 on the 28th. In the last case only about 9
    // microseconds are missing to midnight, so rounding has to carry into the next date.
    const struct {
        double days;
        QDateTime expected;
    } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {2958465.999988426, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
        {-657434.0, QDateTime(QDate(100, 1, 1), QTime(0, 0))},
        {36526.9999999999,
         QDateTime(QDate(2000, 1, 2), QTime(0, 0))},  // rounds up to the next midnight
    };
    for (const auto& c : cases) EXPECT_EQ(db::jetDateTime(c.days), c.expected) << c.days;
}

TEST(JetValue, GuidsReadTheirFirstGroupsLittleEndian) {
    // The first three groups are stored with their bytes reversed: 33221100 reads as 00112233,
    // 5544 as 4455 and 7766 as 6677. The last eight bytes keep their order.
    const QByteArray bytes = QByteArray::fromHex("33221100554477668899aabbccddeeff");
    EXPECT_EQ(db::jetFixedValue(db::jet::kGuid, bytes).toString(),
              QStringLiteral("{00112233-4455-6677-8899-AABBCCDDEEFF}"));
    // Half of the sixteen bytes must give an invalid value and not a partly filled GUID.
    EXPECT_FALSE(db::jetFixedValue(db::jet::kGuid, bytes.left(8)).isValid());
}

// GetFieldCount and FindField work on an Access file through the WHERE 1=0 form.
TEST(JetConnection, DataHelperCountsAndFindsColumns) {
    TempFolder folder;
    QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
    const QString text = test::jetConnectionText(path);
    // Callers get the same conventions as on SQLite files: names match in any letter case, and -1
    // stands for a missing table.
    EXPECT_EQ(runtime::DataHelper::GetFieldCount(QStringLiteral("Order Details"), text), 5);
    EXPECT_EQ(runtime::DataHelper::GetFieldCount(QStringLiteral("order details"), text), 5);
    EXPECT_EQ(runtime::DataHelper::GetFieldCount(QStringLiteral("No Such Table"), text), -1);
    const db::ConnectionPtr connection = db::open(text);
    // Quantity follows OrderID, ProductID and UnitPrice, hence position 4; an unknown column gives
    // 0.
    EXPECT_EQ(runtime::DataHelper::FindField(QStringLiteral("quantity"),
                                             QStringLiteral("Order Details"), *connection),
              4);
    EXPECT_EQ(runtime::DataHelper::FindField(QStringLiteral("Nothing"),
                                             QStringLiteral("Order Details"), *connection),
              0);
}
