/*
 * Compares the table generator's output with exact texts, line ends included, from the smallest
 * piece to the largest: the type of a column, its full definition with NULL and DEFAULT, the whole
 * CREATE TABLE, and the ALTER COLUMN statements that fix data types. Entries come from the
 * in-memory builders. buildTableScript takes its column order from separate rows, made here by
 * rows(), while typeFixStatements gets no rows and follows the order of the entry's columns.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "ScriptTestSupport.h"
#include "publisher/TableScript.h"

using namespace qz7;
using catalogue::ColumnRow;
using publisher::buildTableScript;
using publisher::columnDefinition;
using publisher::GetADOTypeString;
using publisher::typeFixStatements;
using test::column;

namespace {

// The batch separator is passed in and written as given; one test below passes it in small letters
// and expects it back that way.
const QString GO = QStringLiteral("GO");

// Numbers the names from 1 in the order given. The size is read before the new row is added, so
// the first name sees 0 and gets 1, the second sees 1 and gets 2.
std::vector<ColumnRow> rows(const QStringList& names) {
    std::vector<ColumnRow> result;
    for (const QString& name : names) result.push_back({name, static_cast<int>(result.size()) + 1});
    return result;
}

catalogue::Entry abcd() {
    // The collection reports its columns by name; the rows give the declared order.
    return test::table(QStringLiteral("ABCD"),
                       {column(QStringLiteral("ABCDName"), catalogue::ado::kVarWChar, QString(), true, 50),
                        column(QStringLiteral("ABCDNo"), catalogue::ado::kInteger, 0, false)});
}

}  // namespace

TEST(TableScriptTest, AbcdIsWrittenInOrdinalOrder) {
    // The rows spell the names in another letter case than the entry does, so both columns are
    // found only if row and column names are matched without regard to case.
    const publisher::TableScript result =
        buildTableScript(abcd(), rows({QStringLiteral("abcdno"), QStringLiteral("ABCDNAME")}), true, GO);
    EXPECT_EQ(result.script, test::expectedScript(QStringLiteral("abcd_table.sql")));
    EXPECT_EQ(result.columnDefinitions, 2);
}

TEST(TableScriptTest, EmptyColumnListWithoutTheTableOptionOrWithoutRows) {
    // The frame of the statement is still written when there is nothing to put in it. In the first
    // call the row does match a column, so it is the option alone that empties the list; in the
    // second the option is on and the rows are absent.
    const QString empty = QStringLiteral("CREATE TABLE ABCD (\r\n) ON [PRIMARY]\r\nGO\r\n");
    const publisher::TableScript optionOff =
        buildTableScript(abcd(), rows({QStringLiteral("ABCDNo")}), false, GO);
    const publisher::TableScript noRows = buildTableScript(abcd(), {}, true, GO);
    EXPECT_EQ(optionOff.script, empty);
    EXPECT_EQ(optionOff.columnDefinitions, 0);
    EXPECT_EQ(noRows.script, empty);
    EXPECT_EQ(noRows.columnDefinitions, 0);
}

TEST(TableScriptTest, RowWithoutColumnIsLeftOutAndNamesAreDelimited) {
    const catalogue::Entry entry = test::table(
        QStringLiteral("Order Details"),
        {column(QStringLiteral("Unit]Price"), catalogue::ado::kCurrency, 0.0, false),
         column(QStringLiteral("Order"), catalogue::ado::kInteger, QString(), true)});
    // Three rows give two definitions: Gone has no column in the entry, so it adds neither a line
    // nor a stray comma and is not counted. The order is that of the rows, although the entry
    // lists Unit]Price first. A closing bracket inside a name is doubled, and the currency default
    // 0.0 comes out as 0.
    const publisher::TableScript result = buildTableScript(
        entry, rows({QStringLiteral("Order"), QStringLiteral("Gone"), QStringLiteral("Unit]Price")}), true,
        QStringLiteral("go"));
    EXPECT_EQ(result.script, QStringLiteral("CREATE TABLE [Order Details] (\r\n"
                                            "[Order] INT NULL,\r\n"
                                            "[Unit]]Price] FLOAT NOT NULL DEFAULT 0\r\n"
                                            ") ON [PRIMARY]\r\ngo\r\n"));
    EXPECT_EQ(result.columnDefinitions, 2);
}

// A line "GO" inside quotes still splits the batch for SQL Server's tools, so line breaks in a
// default are written as character codes; the value is kept whole and nothing is left for the
// collapsing of double line breaks to change.
TEST(TableScriptTest, LineBreaksInADefaultAreWrittenAsCharacterCodes) {
    // The default splits into the quoted pieces 'a', 'GO' and 'it''s', joined by NCHAR(13) and
    // NCHAR(10) for each break, with brackets around the whole expression. The apostrophe is
    // doubled within its own piece. The text has 13 characters against a declared size of 9 and is
    // not cut to fit.
    const catalogue::Entry entry = test::table(
        QStringLiteral("T"), {column(QStringLiteral("Note"), catalogue::ado::kVarWChar,
                                     QStringLiteral("a\r\n\r\nGO\r\nit's"), true, 9)});
    EXPECT_EQ(buildTableScript(entry, rows({QStringLiteral("Note")}), true, GO).script,
              QStringLiteral("CREATE TABLE T (\r\n[Note] NVARCHAR (9) NULL DEFAULT ('a' + NCHAR(13) + NCHAR(10) + "
                             "NCHAR(13) + NCHAR(10) + 'GO' + NCHAR(13) + NCHAR(10) + 'it''s')\r\n"
                             ") ON [PRIMARY]\r\nGO\r\n"));
}

TEST(TableScriptTest, TypeTextOfEveryAdoCode) {
    struct Case {
        int code;
        QString text;
    };
    // The codes stand as plain numbers, so a wrong value in a catalogue::ado constant cannot hide
    // by being used on both sides. Each column gets size 40, which shows where a length is
    // written: the text and byte types carry it, while the number and date types ignore it.
    const Case cases[] = {
        {2, QStringLiteral("SMALLINT")},   {11, QStringLiteral("SMALLINT")},  {16, QStringLiteral("SMALLINT")},
        {17, QStringLiteral("SMALLINT")},  {18, QStringLiteral("SMALLINT")},  {128, QStringLiteral("VARBINARY (40)")},
        {3, QStringLiteral("INT")},        {19, QStringLiteral("INT")},       {20, QStringLiteral("INT")},
        {21, QStringLiteral("INT")},       {4, QStringLiteral("REAL")},       {7, QStringLiteral("DATETIME")},
        {133, QStringLiteral("DATETIME")}, {134, QStringLiteral("DATETIME")}, {135, QStringLiteral("DATETIME")},
        {5, QStringLiteral("FLOAT")},      {6, QStringLiteral("FLOAT")},      {10, QStringLiteral("FLOAT")},
        {14, QStringLiteral("FLOAT")},     {64, QStringLiteral("FLOAT")},     {72, QStringLiteral("FLOAT")},
        {131, QStringLiteral("FLOAT")},    {136, QStringLiteral("FLOAT")},    {139, QStringLiteral("FLOAT")},
        {204, QStringLiteral("VARBINARY (40)")}, {205, QStringLiteral("VARBINARY (40)")},
        {129, QStringLiteral("NVARCHAR (40)")}, {130, QStringLiteral("NVARCHAR (40)")},
        {200, QStringLiteral("NVARCHAR (40)")}, {201, QStringLiteral("NVARCHAR (40)")},
        {202, QStringLiteral("NVARCHAR (40)")}, {203, QStringLiteral("NVARCHAR (40)")},
        {8, QStringLiteral("NVARCHAR (40)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetADOTypeString(column(QStringLiteral("C"), c.code, QString(), true, 40)), c.text) << c.code;
}

// SQL Server takes NVARCHAR lengths up to 4000 and VARBINARY ones up to 8000; Jet memos and
// SQLite TEXT report 536870910, pictures (OLE objects, BLOBs, bytea) 1073741823 or no size.
TEST(TableScriptTest, TextsAndBytesLongerThanSqlServerStatesAreMax) {
    struct Case {
        int code;
        qint64 size;
        QString text;
    };
    // Both limits are tested on either side: 4000 keeps its length and 4001 becomes MAX for text,
    // 8000 and 8001 do the same for bytes. A byte column of size 0 also becomes MAX, because 0
    // stands for a size that was not reported. An integer column ignores even a huge size.
    const Case cases[] = {
        {catalogue::ado::kVarWChar, 4000, QStringLiteral("NVARCHAR (4000)")},
        {catalogue::ado::kVarWChar, 4001, QStringLiteral("NVARCHAR (MAX)")},
        {catalogue::ado::kLongVarWChar, 536870910, QStringLiteral("NVARCHAR (MAX)")},
        {catalogue::ado::kLongVarChar, 1073741823, QStringLiteral("NVARCHAR (MAX)")},
        {catalogue::ado::kInteger, 536870910, QStringLiteral("INT")},
        {catalogue::ado::kBinary, 16, QStringLiteral("VARBINARY (16)")},
        {catalogue::ado::kVarBinary, 8000, QStringLiteral("VARBINARY (8000)")},
        {catalogue::ado::kVarBinary, 8001, QStringLiteral("VARBINARY (MAX)")},
        {catalogue::ado::kBinary, 0, QStringLiteral("VARBINARY (MAX)")},
        {catalogue::ado::kLongVarBinary, 1073741823, QStringLiteral("VARBINARY (MAX)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetADOTypeString(column(QStringLiteral("C"), c.code, QString(), true, c.size)), c.text) << c.size;
    // The long type also has to pass through the full definition, where it still takes a quoted
    // default like a short text does.
    EXPECT_EQ(columnDefinition(column(QStringLiteral("Notes"), catalogue::ado::kLongVarWChar, QStringLiteral("x"),
                                      true, 536870910)),
              QStringLiteral("[Notes] NVARCHAR (MAX) NULL DEFAULT 'x'"));
}

TEST(TableScriptTest, ColumnDefinitionNullAndDefault) {
    struct Case {
        int type;
        QVariant defaultValue;
        bool nullable;
        QString definition;
    };
    // The column's type decides the quoting, not the type of the value: the number 5 on a text
    // column becomes '5', and the text "0" on an integer column becomes a bare 0. A null and an
    // empty string both mean that there is no default, so no DEFAULT part is written, while the
    // number 0 is a real value and is written.
    const int text = catalogue::ado::kVarWChar;
    const int integer = catalogue::ado::kInteger;
    // Numbers are written out without an exponent, so 1e20 becomes a 1 with twenty zeros, and 2.0
    // loses its decimals. The single value 0.1f must be formatted with the precision of a float;
    // widened to double and written in full it would read 0.10000000149 and so on.
    const int dbl = catalogue::ado::kDouble;
    // Raw bytes and the hex spellings X'..', 0x.. and '\x..'::bytea all end up as 0x with capital
    // digits. The text has to be a complete literal: x'0' has an odd number of digits and "0x00;
    // DROP TABLE T" goes on after the literal, so both lose the DEFAULT part and keep the rest of
    // the definition.
    const int bytes = catalogue::ado::kLongVarBinary;
    const Case cases[] = {
        {text, QStringLiteral("N/A"), true, QStringLiteral("[C] NVARCHAR (10) NULL DEFAULT 'N/A'")},
        {text, QString(), true, QStringLiteral("[C] NVARCHAR (10) NULL")},
        {text, QVariant(), false, QStringLiteral("[C] NVARCHAR (10) NOT NULL")},
        {text, QStringLiteral("it's"), true, QStringLiteral("[C] NVARCHAR (10) NULL DEFAULT 'it''s'")},
        {text, 5, true, QStringLiteral("[C] NVARCHAR (10) NULL DEFAULT '5'")},
        {catalogue::ado::kDate, QStringLiteral("Now()"), true, QStringLiteral("[C] DATETIME NULL")},
        {catalogue::ado::kDBTimeStamp, 0, false, QStringLiteral("[C] DATETIME NOT NULL")},
        {integer, 0, false, QStringLiteral("[C] INT NOT NULL DEFAULT 0")},
        {integer, QStringLiteral("0"), true, QStringLiteral("[C] INT NULL DEFAULT 0")},
        {integer, QString(), false, QStringLiteral("[C] INT NOT NULL")},
        {integer, QVariant(), false, QStringLiteral("[C] INT NOT NULL")},
        {integer, qlonglong(12345678901), true, QStringLiteral("[C] INT NULL DEFAULT 12345678901")},
        {integer, -7, true, QStringLiteral("[C] INT NULL DEFAULT -7")},
        {catalogue::ado::kBoolean, true, false, QStringLiteral("[C] SMALLINT NOT NULL DEFAULT 1")},
        {catalogue::ado::kBoolean, false, false, QStringLiteral("[C] SMALLINT NOT NULL DEFAULT 0")},
        {dbl, 0.5, true, QStringLiteral("[C] FLOAT NULL DEFAULT 0.5")},
        {dbl, 2.0, true, QStringLiteral("[C] FLOAT NULL DEFAULT 2")},
        {dbl, 1e20, true, QStringLiteral("[C] FLOAT NULL DEFAULT 100000000000000000000")},
        {dbl, 0.000125, true, QStringLiteral("[C] FLOAT NULL DEFAULT 0.000125")},
        {dbl, -1234567.25, true, QStringLiteral("[C] FLOAT NULL DEFAULT -1234567.25")},
        {catalogue::ado::kSingle, 0.1f, true, QStringLiteral("[C] REAL NULL DEFAULT 0.1")},
        // Bytes or nothing: SQL Server turns no text into bytes, and refuses the table over it.
        {bytes, QByteArray("\x01\xff", 2), true, QStringLiteral("[C] VARBINARY (10) NULL DEFAULT 0x01FF")},
        {bytes, QStringLiteral("X'0aFF'"), true, QStringLiteral("[C] VARBINARY (10) NULL DEFAULT 0x0AFF")},
        {bytes, QStringLiteral("((0x1f))"), true, QStringLiteral("[C] VARBINARY (10) NULL DEFAULT 0x1F")},
        {bytes, QStringLiteral("'\\x00ff'::bytea"), true, QStringLiteral("[C] VARBINARY (10) NULL DEFAULT 0x00FF")},
        {bytes, QStringLiteral("null"), true, QStringLiteral("[C] VARBINARY (10) NULL DEFAULT NULL")},
        {bytes, QStringLiteral("x'0'"), true, QStringLiteral("[C] VARBINARY (10) NULL")},
        {bytes, QStringLiteral("abc"), true, QStringLiteral("[C] VARBINARY (10) NULL")},
        {bytes, 0, true, QStringLiteral("[C] VARBINARY (10) NULL")},
        {bytes, QStringLiteral("0x00; DROP TABLE T"), false, QStringLiteral("[C] VARBINARY (10) NOT NULL")},
    };
    // Neither the locale's decimal comma nor its digit grouping may reach the script.
    const QLocale previous;
    // Formatting that follows the default locale would now write -1234567.25 as -1.234.567,25, and
    // that case would fail.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases)
        EXPECT_EQ(columnDefinition(column(QStringLiteral("C"), c.type, c.defaultValue, c.nullable, 10)), c.definition)
            << c.definition.toStdString();
    // The default locale belongs to the whole process, so later tests would inherit the German
    // one. The loop uses EXPECT_EQ, which does not return on a mismatch, so a failing case still
    // gets here.
    QLocale::setDefault(previous);
}

// A source's default reaches a number column as it stands only when SQL Server reads it as a
// number or as one of its own expressions; anything else becomes a string, so it cannot end the
// statement and add its own.
TEST(TableScriptTest, DefaultOfANumberColumnIsWrittenBareOnlyWhenSqlServerReadsIt) {
    struct Case {
        int type;
        QString value;
        QString defaultPart;  // after "[C] TYPE NULL"
    };
    // The whole value has to be a number, not just its start: "1; DROP TABLE Customer" begins with
    // one and is quoted all the same. Spaces and enclosing brackets are taken off first, so "
    // (-12) " becomes -12 and "((0))" becomes 0. A sign and a leading point are accepted, but an
    // exponent is not, which is why 1e5 ends up in quotes.
    const int integer = catalogue::ado::kInteger;
    // Known functions are recognised without regard to letter case, inner spaces or enclosing
    // brackets and come out in one fixed spelling: "NEWID ( )" becomes newid() and
    // current_timestamp becomes CURRENT_TIMESTAMP. Text after the call makes it an ordinary string
    // again, as with "getdate(); DROP TABLE Customer".
    const int guid = catalogue::ado::kGuid;
    const Case cases[] = {
        {integer, QStringLiteral("0) ; DROP TABLE Customer; --"), QStringLiteral(" DEFAULT '0) ; DROP TABLE Customer; --'")},
        {integer, QStringLiteral("1; DROP TABLE Customer"), QStringLiteral(" DEFAULT '1; DROP TABLE Customer'")},
        {integer, QStringLiteral("0'; DROP TABLE Customer; --"), QStringLiteral(" DEFAULT '0''; DROP TABLE Customer; --'")},
        {integer, QStringLiteral("(0)) ; DROP TABLE Customer; --((0"),
         QStringLiteral(" DEFAULT '(0)) ; DROP TABLE Customer; --((0'")},
        {integer, QStringLiteral("getdate(); DROP TABLE Customer"), QStringLiteral(" DEFAULT 'getdate(); DROP TABLE Customer'")},
        {integer, QStringLiteral("0\r\nGO\r\nDROP TABLE Customer"),
         QStringLiteral(" DEFAULT ('0' + NCHAR(13) + NCHAR(10) + 'GO' + NCHAR(13) + NCHAR(10) + 'DROP TABLE Customer')")},
        {integer, QStringLiteral("((0))"), QStringLiteral(" DEFAULT 0")},
        {integer, QStringLiteral(" (-12) "), QStringLiteral(" DEFAULT -12")},
        {catalogue::ado::kDouble, QStringLiteral("+.25"), QStringLiteral(" DEFAULT +.25")},
        {catalogue::ado::kDouble, QStringLiteral("1e5"), QStringLiteral(" DEFAULT '1e5'")},
        {integer, QStringLiteral("\u0661\u0662"), QStringLiteral(" DEFAULT '\u0661\u0662'")},  // not ASCII digits
        {integer, QStringLiteral("null"), QStringLiteral(" DEFAULT NULL")},
        {guid, QStringLiteral("NEWID ( )"), QStringLiteral(" DEFAULT newid()")},
        {guid, QStringLiteral("(newsequentialid())"), QStringLiteral(" DEFAULT newsequentialid()")},
        {integer, QStringLiteral("GetDate()"), QStringLiteral(" DEFAULT getdate()")},
        {catalogue::ado::kSmallInt, QStringLiteral("current_timestamp"), QStringLiteral(" DEFAULT CURRENT_TIMESTAMP")},
        {integer, QStringLiteral("suser_sname()"), QStringLiteral(" DEFAULT suser_sname()")},
        // Other servers' functions are no SQL Server expressions.
        {integer, QStringLiteral("now()"), QStringLiteral(" DEFAULT 'now()'")},
        {integer, QStringLiteral("nextval('seq'::regclass)"), QStringLiteral(" DEFAULT 'nextval(''seq''::regclass)'")},
        {integer, QStringLiteral("CURRENT_DATE"), QStringLiteral(" DEFAULT 'CURRENT_DATE'")},
    };
    for (const Case& c : cases) {
        const catalogue::Column col = column(QStringLiteral("C"), c.type, c.value, true);
        // The type text is taken from GetADOTypeString, so the cases list only the default part
        // and a failure here points to the default and not to the type.
        EXPECT_EQ(columnDefinition(col), QStringLiteral("[C] ") + GetADOTypeString(col) + QStringLiteral(" NULL") + c.defaultPart)
            << c.value.toStdString();
    }
}

TEST(TableScriptTest, ColumnWithoutDefaultProperty) {
    catalogue::Column c = column(QStringLiteral("C"), catalogue::ado::kInteger, 0, false);
    // Default is the last property column() adds, so this removes it together with its value 0.
    // The definition then has to end after NOT NULL, just as it does for an empty default.
    c.properties.removeLast();
    EXPECT_EQ(columnDefinition(c), QStringLiteral("[C] INT NOT NULL"));
}

TEST(TableScriptTest, FixDataTypeByNameAndType) {
    struct Case {
        QString name;
        int type;
        QString newType;  // empty: no statement
    };
    const int text = catalogue::ado::kVarWChar;
    // The name is looked at before the type: SendLN is a date column and still becomes INT, while
    // StartDate, whose name fits no rule, becomes DATETIME. Endings are matched without regard to
    // letter case and may be the whole name, as in ID. RFID is an exception to the ID ending, and
    // TEPSCheckGroups does not match because of its last letter. CustomerID gets its statement
    // although it is an integer already. L is a name shorter than the endings it is compared with.
    const Case cases[] = {
        {QStringLiteral("CustomerID"), catalogue::ado::kInteger, QStringLiteral("INT")},
        {QStringLiteral("custid"), text, QStringLiteral("INT")},
        {QStringLiteral("ID"), text, QStringLiteral("INT")},
        {QStringLiteral("OrderRFID"), text, QString()},
        {QStringLiteral("RFID"), text, QString()},
        {QStringLiteral("StartDate"), catalogue::ado::kDate, QStringLiteral("DATETIME")},
        {QStringLiteral("Created"), catalogue::ado::kDBTimeStamp, QStringLiteral("DATETIME")},
        {QStringLiteral("SendLN"), catalogue::ado::kDate, QStringLiteral("INT")},
        {QStringLiteral("tepsCheckGroup"), text, QStringLiteral("INT")},
        {QStringLiteral("TSMBTEPSCHECKGROUP"), text, QStringLiteral("INT")},
        {QStringLiteral("TEPSCheckGroups"), text, QString()},
        {QStringLiteral("Remark"), text, QString()},
        {QStringLiteral("L"), text, QString()},
    };
    for (const Case& c : cases) {
        const catalogue::Entry entry = test::table(QStringLiteral("T"), {column(c.name, c.type)});
        // Each statement starts with an empty line and ends with the separator on its own line.
        // Where no fix applies, the result must have no text at all; Qt treats a null and an empty
        // string as equal, so either one passes.
        const QString expected = c.newType.isEmpty()
                                     ? QString()
                                     : QStringLiteral("\r\nALTER TABLE T ALTER COLUMN %1 %2\r\nGO\r\n").arg(c.name, c.newType);
        EXPECT_EQ(typeFixStatements(entry, GO), expected) << c.name.toStdString();
    }
}

TEST(TableScriptTest, FixDataTypeFollowsTheCollectionAndDelimitsNames) {
    const catalogue::Entry entry =
        test::table(QStringLiteral("Order Details"),
                    {column(QStringLiteral("Order ID"), catalogue::ado::kVarWChar),
                     column(QStringLiteral("Remark"), catalogue::ado::kVarWChar),
                     column(QStringLiteral("Date"), catalogue::ado::kDate)});
    // Remark leaves no trace between the two statements. Order ID is bracketed because of its
    // space, but Date is written bare, unlike in columnDefinition, which puts even the plain name
    // C in brackets. A shared expectation for both kinds of statement would therefore not work.
    EXPECT_EQ(typeFixStatements(entry, GO),
              QStringLiteral("\r\nALTER TABLE [Order Details] ALTER COLUMN [Order ID] INT\r\nGO\r\n"
                             "\r\nALTER TABLE [Order Details] ALTER COLUMN Date DATETIME\r\nGO\r\n"));
}
