/*
 * Checks the conversion of SQL Server scripts into the dialects of PostgreSQL, MariaDB/MySQL and
 * Firebird/InterBase by comparing the produced text with literal expectations. Inputs are written
 * with LF, turned into CRLF by one helper, converted, and turned back by another so that failures
 * print readably. Most tests convert a script in one call; those about later sections keep one
 * converter object and give it the table section first, because what it knows of the columns
 * changes what it writes for fixes, indexes and keys. The tests also count the statements kept as
 * comments, which separates a statement that was converted from one that was only carried along.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "runtime/DataHelper.h"
#include "sqltext/ScriptConversion.h"
#include "sqltext/TargetNames.h"

using namespace qz7;
using sqltext::ScriptTarget;

namespace {

// Scripts in these tests are written with "\n"; the publisher writes CRLF.
QString crlf(const char* text) {
    // Every LF is replaced, so the text passed in must not hold CRLF already: that would come out
    // as CR CR LF.
    return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// Works on a copy, since replace changes the string in place. Only CRLF pairs are folded, so a
// comparison made through this helper cannot tell a stray lone LF in the output from a proper
// CRLF.
std::string show(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString();
}

// The script converted for the kind, as a whole and with no statement left as a comment.
void expectConverted(const QString& script, const char* kind, const QString& expected) {
    // The script is converted on its own, so the converter knows only those tables that the script
    // itself creates.
    const sqltext::ConvertedScript converted = sqltext::convertScript(script, kind);
    EXPECT_EQ(show(converted.text), show(expected)) << kind;
    EXPECT_EQ(converted.commentedStatements, 0) << kind;
}

// One column for each thing that differs between targets: a plain text, a text default, a negative
// number as default, a length so large that it needs the target's long text type, and a date with
// time. The filegroup and the GO line have to disappear from converted output.
const char* const kTable =
    "CREATE TABLE Country (\n"
    "[CounCode] NVARCHAR (2) NOT NULL,\n"
    "[CounName] NVARCHAR (50) NULL DEFAULT 'N/A',\n"
    "[CounRate] FLOAT NULL DEFAULT -1.5,\n"
    "[CounMemo] NVARCHAR (536870910) NULL,\n"
    "[CounSince] DATETIME NULL\n"
    ") ON [PRIMARY]\n"
    "GO\n";

// Covers three outcomes for a kind: the script comes back untouched, it comes back whole under one
// line saying that nothing was converted, or it is really converted. The lower-case "mssql" row
// shows that the case of the kind does not matter there.
TEST(ConvertScript, KindsDecideWhetherAndHowTheTextChanges) {
    const QString script = crlf(kTable);
    // A row with both flags false expects a real conversion. The checks below test unchanged
    // first, so the two flags are not meant to be set together.
    const struct {
        const char* kind;
        bool unchanged;
        bool notConvertedLine;
    } kinds[] = {
        {"MSSQL", true, false},     {"SYBASE", true, false},   {"mssql", true, false},
        {"ACCESS", false, true},    {"IBMDB2", false, true},   {"ORACLE", false, true},
        {"INFORMIX", false, true},  {"SAPDB", false, true},    {"BTRIVE", false, true},
        {"OTHER", false, true},     {"PROTGESSQL", false, false}, {"MYSQL", false, false},
        {"FIREBIRD", false, false}, {"INTERBASE", false, false},
    };
    for (const auto& k : kinds) {
        const QString converted = runtime::DataHelper::ConvertScript(script, k.kind, true, true);
        if (k.unchanged) {
            EXPECT_EQ(converted, script) << k.kind;
        } else if (k.notConvertedLine) {
            // The original script must follow the notice byte for byte, so this compares the raw
            // CRLF text and does not go through show().
            EXPECT_EQ(converted, sqltext::notConvertedLine(k.kind) + "\r\n" + script) << k.kind;
            EXPECT_TRUE(converted.startsWith("-- No conversion was made for " + QString::fromLatin1(k.kind)));
        } else {
            // A plain substring search, which works because no name, type or default in kTable
            // holds upper-case "GO" once the separator line is gone.
            EXPECT_FALSE(converted.contains("GO")) << k.kind << "\n" << show(converted);
            EXPECT_FALSE(converted.contains("[PRIMARY]")) << k.kind;
            // The closing parenthesis is followed directly by the semicolon, so both the filegroup
            // and the separator were dropped and the statement still ends its line with CRLF.
            EXPECT_TRUE(converted.endsWith(");\r\n")) << k.kind << "\n" << show(converted);
        }
    }
    // An empty script stays empty even for a kind that otherwise gets the notice line.
    EXPECT_EQ(runtime::DataHelper::ConvertScript(QString(), "ORACLE"), QString());
}

TEST(ConvertScript, TablesTakeEachTargetsTypesQuotingAndDefaults) {
    // In the expected texts the DEFAULT clause comes before the nullability although the source
    // has them the other way round: NULL DEFAULT 'N/A' becomes DEFAULT 'N/A' NULL.
    const struct {
        const char* kind;
        const char* expected;
    } cases[] = {
        {"PROTGESSQL",
         "CREATE TABLE \"Country\" (\n"
         "\"CounCode\" VARCHAR(2) NOT NULL,\n"
         "\"CounName\" VARCHAR(50) DEFAULT 'N/A' NULL,\n"
         "\"CounRate\" DOUBLE PRECISION DEFAULT -1.5 NULL,\n"
         "\"CounMemo\" TEXT NULL,\n"
         "\"CounSince\" TIMESTAMP NULL\n"
         ");\n"},
        {"MYSQL",
         "CREATE TABLE `Country` (\n"
         "`CounCode` VARCHAR(2) NOT NULL,\n"
         "`CounName` VARCHAR(50) DEFAULT 'N/A' NULL,\n"
         "`CounRate` DOUBLE DEFAULT -1.5 NULL,\n"
         "`CounMemo` LONGTEXT NULL,\n"
         "`CounSince` DATETIME NULL\n"
         ");\n"},
        // Firebird wants DEFAULT before NOT NULL and takes no NULL of its own.
        {"FIREBIRD",
         "CREATE TABLE \"Country\" (\n"
         "\"CounCode\" VARCHAR(2) NOT NULL,\n"
         "\"CounName\" VARCHAR(50) DEFAULT 'N/A',\n"
         "\"CounRate\" DOUBLE PRECISION DEFAULT -1.5,\n"
         "\"CounMemo\" BLOB SUB_TYPE TEXT,\n"
         "\"CounSince\" TIMESTAMP\n"
         ");\n"},
    };
    for (const auto& c : cases) expectConverted(crlf(kTable), c.kind, QString::fromUtf8(c.expected));
}

// Bytes take each target's binary type. A number column keeps only numbers as its default (a
// text spelling one loses its quotes) and a binary column only bytes: PostgreSQL and MariaDB
// refuse the whole table over any other, so it is left out with a note and the table stays.
TEST(ConvertScript, BinaryColumnsAndDefaultsTheirTypeCannotTake) {
    // PicNo has a number spelled as text, which survives as DEFAULT 12. PicRate, PicWhen and
    // PicData have defaults their types cannot take. PicChip has a real bytes literal, and PicBig
    // shows that DEFAULT NULL is accepted for a binary column.
    const char* const table =
        "CREATE TABLE Pic (\n"
        "[PicNo] INT NOT NULL DEFAULT '12',\n"
        "[PicRate] FLOAT NULL DEFAULT 'N/A',\n"
        "[PicWhen] INT NULL DEFAULT getdate(),\n"
        "[PicChip] VARBINARY (16) NULL DEFAULT 0x01FF,\n"
        "[PicData] VARBINARY (MAX) NULL DEFAULT ('a' + NCHAR(13)),\n"
        "[PicBig] VARBINARY (8000) NULL DEFAULT NULL\n"
        ") ON [PRIMARY]\n"
        "GO\n";
    // In "DEFAULT NULL NULL" the first NULL is the default value and the second the nullability;
    // Firebird's text has only the first. The sized VARBINARY keeps its length on MariaDB alone,
    // and 0x01FF becomes decode('01FF', 'hex') or X'01FF'.
    const struct {
        const char* kind;
        const char* title;
        const char* columns;
    } cases[] = {
        {"PROTGESSQL", "PostgreSQL",
         "\"PicNo\" INTEGER DEFAULT 12 NOT NULL,\n"
         "\"PicRate\" DOUBLE PRECISION NULL,\n"
         "\"PicWhen\" INTEGER NULL,\n"
         "\"PicChip\" BYTEA DEFAULT decode('01FF', 'hex') NULL,\n"
         "\"PicData\" BYTEA NULL,\n"
         "\"PicBig\" BYTEA DEFAULT NULL NULL\n"},
        {"MYSQL", "MariaDB/MySQL",
         "`PicNo` INT DEFAULT 12 NOT NULL,\n"
         "`PicRate` DOUBLE NULL,\n"
         "`PicWhen` INT NULL,\n"
         "`PicChip` VARBINARY(16) DEFAULT X'01FF' NULL,\n"
         "`PicData` LONGBLOB NULL,\n"
         "`PicBig` VARBINARY(8000) DEFAULT NULL NULL\n"},
        {"FIREBIRD", "Firebird",
         "\"PicNo\" INTEGER DEFAULT 12 NOT NULL,\n"
         "\"PicRate\" DOUBLE PRECISION,\n"
         "\"PicWhen\" INTEGER,\n"
         "\"PicChip\" BLOB DEFAULT X'01FF',\n"
         "\"PicData\" BLOB,\n"
         "\"PicBig\" BLOB DEFAULT NULL\n"},
    };
    for (const auto& c : cases) {
        // One note for each default left out, in column order and ahead of the CREATE TABLE. The
        // parentheses around ('a' + NCHAR(13)) are not repeated in the note. A single arg() call
        // fills all three %1 places with the title.
        const QString notes =
            QStringLiteral("-- Left out for %1: DEFAULT 'N/A' of column PicRate, which takes only numbers\n"
                           "-- Left out for %1: DEFAULT getdate() of column PicWhen, which takes only numbers\n"
                           "-- Left out for %1: DEFAULT 'a' + NCHAR(13) of column PicData, which takes only bytes\n")
                .arg(QLatin1String(c.title));
        const QString name = QLatin1String(c.kind) == QLatin1String("MYSQL") ? "`Pic`" : "\"Pic\"";
        // expectConverted also demands a count of zero, so leaving out a default does not count as
        // a commented statement.
        expectConverted(crlf(table), c.kind, notes + "CREATE TABLE " + name + " (\n" + QLatin1String(c.columns) + ");\n");
    }
    // A key column fix keeps the bytes; a type fix would lose them, so it stays a comment.
    const QString fixes = crlf("\nALTER TABLE Pic ALTER COLUMN PicChip VARBINARY (16) NOT NULL \nGO\n"
                               "\nALTER TABLE Pic ALTER COLUMN PicChip INT\nGO\n");
    // Only the expected form of the first fix is listed. PostgreSQL and Firebird just set NOT
    // NULL, as the type is already right, while MariaDB has to state type and default again.
    const struct {
        const char* kind;
        const char* keyFix;
    } fixCases[] = {
        {"PROTGESSQL", "ALTER TABLE \"Pic\" ALTER COLUMN \"PicChip\" SET NOT NULL;"},
        {"MYSQL", "ALTER TABLE `Pic` MODIFY COLUMN `PicChip` VARBINARY(16) DEFAULT X'01FF' NOT NULL;"},
        {"FIREBIRD", "ALTER TABLE \"Pic\" ALTER COLUMN \"PicChip\" SET NOT NULL;"},
    };
    for (const auto& c : fixCases) {
        // learnTables takes in the columns without adding to the output, so the converted text
        // holds the two fixes alone. It has to run before convert, which otherwise could not know
        // that PicChip holds bytes.
        sqltext::ScriptConverter converter(c.kind);
        converter.learnTables(crlf(table));
        const sqltext::ConvertedScript converted = converter.convert(fixes);
        // The leading line break is the blank line that opens the first fix; blank lines between
        // statements are carried over.
        EXPECT_TRUE(converted.text.startsWith("\r\n" + QLatin1String(c.keyFix) + "\r\n")) << show(converted.text);
        EXPECT_TRUE(converted.text.contains(" cannot turn the bytes of column PicChip into ")) << show(converted.text);
        EXPECT_EQ(converted.commentedStatements, 1) << c.kind;
    }

    // MariaDB's rows hold 64 KiB: the longest stated bytes leave the row first, as texts do.
    QString wide = QStringLiteral("CREATE TABLE Wide (\r\n[WideNo] INT NOT NULL");
    // Nine columns of 7000 bytes make 63000 and the tenth adds 8000, together 71000, which is more
    // than a row holds. Taking out the 8000 alone brings the row back under the limit, so Bytes10
    // has to become LONGBLOB and Bytes9 has to stay as it is.
    for (int i = 1; i <= 10; ++i) wide += QStringLiteral(",\r\n[Bytes%1] VARBINARY (%2) NULL").arg(i).arg(i == 10 ? 8000 : 7000);
    wide += QStringLiteral("\r\n) ON [PRIMARY]\r\nGO\r\n");
    const QString mysqlWide = sqltext::convertScript(wide, "MYSQL").text;
    EXPECT_TRUE(mysqlWide.contains("`Bytes10` LONGBLOB NULL")) << show(mysqlWide);
    EXPECT_TRUE(mysqlWide.contains("`Bytes9` VARBINARY(7000) NULL")) << show(mysqlWide);
}

// The key section as the publisher writes it: column fixes, then the key, each with its
// separator line; here with a separator other than GO.
TEST(ConvertScript, KeysIndexesAndColumnFixes) {
    // The constraint c1 has the same name as the column c1, and "[c 2]" stands in brackets beside
    // a bare name, so both spellings have to end up in the target's quotes. NOCHECK, CLUSTERED and
    // the filegroup have no counterpart in the expected texts.
    const char* const script =
        "\n"
        "ALTER TABLE Child ALTER COLUMN c1 INT NOT NULL \n"
        "go\n"
        "\n"
        "ALTER TABLE Child WITH NOCHECK ADD \n"
        "CONSTRAINT c1 PRIMARY KEY CLUSTERED \n"
        "(\n"
        "c1,[c 2]\n"
        ") ON [PRIMARY]\n"
        "go\n"
        "\n"
        "ALTER TABLE Child ADD \n"
        "CONSTRAINT FK_Child_Parent FOREIGN KEY \n"
        "(\n"
        "c1\n"
        ") REFERENCES Parent (\n"
        "p1\n"
        ") ON UPDATE CASCADE\n"
        "go\n"
        "\n"
        "CREATE  INDEX IX_Name ON Child(Name)\n"
        "go\n";
    // No table section is known here, so the column fix states the type as well as NOT NULL;
    // InterBase needs two statements for that. The index gets the table's name in front except on
    // MySQL, where index names only have to be unique within their table.
    const struct {
        const char* kind;
        const char* expected;
    } cases[] = {
        {"PROTGESSQL",
         "\nALTER TABLE \"Child\" ALTER COLUMN \"c1\" TYPE INTEGER USING \"c1\"::INTEGER, ALTER COLUMN \"c1\" SET NOT NULL;\n"
         "\nALTER TABLE \"Child\" ADD CONSTRAINT \"c1\" PRIMARY KEY (\"c1\", \"c 2\");\n"
         "\nALTER TABLE \"Child\" ADD CONSTRAINT \"FK_Child_Parent\" FOREIGN KEY (\"c1\") REFERENCES \"Parent\" (\"p1\") ON UPDATE CASCADE;\n"
         "\nCREATE INDEX \"Child_IX_Name\" ON \"Child\" (\"Name\");\n"},
        {"MYSQL",
         "\nALTER TABLE `Child` MODIFY COLUMN `c1` INT NOT NULL;\n"
         "\nALTER TABLE `Child` ADD CONSTRAINT `c1` PRIMARY KEY (`c1`, `c 2`);\n"
         "\nALTER TABLE `Child` ADD CONSTRAINT `FK_Child_Parent` FOREIGN KEY (`c1`) REFERENCES `Parent` (`p1`) ON UPDATE CASCADE;\n"
         "\nCREATE INDEX `IX_Name` ON `Child` (`Name`);\n"},
        {"INTERBASE",
         "\nALTER TABLE \"Child\" ALTER COLUMN \"c1\" TYPE INTEGER;\nALTER TABLE \"Child\" ALTER COLUMN \"c1\" SET NOT NULL;\n"
         "\nALTER TABLE \"Child\" ADD CONSTRAINT \"c1\" PRIMARY KEY (\"c1\", \"c 2\");\n"
         "\nALTER TABLE \"Child\" ADD CONSTRAINT \"FK_Child_Parent\" FOREIGN KEY (\"c1\") REFERENCES \"Parent\" (\"p1\") ON UPDATE CASCADE;\n"
         "\nCREATE INDEX \"Child_IX_Name\" ON \"Child\" (\"Name\");\n"},
    };
    // No separator is passed, yet the lower-case "go" lines still end the statements and vanish
    // from the output.
    for (const auto& c : cases) EXPECT_EQ(show(sqltext::convertScript(crlf(script), c.kind).text), c.expected) << c.kind;
}

// Later sections are converted knowing the columns the table section created.
TEST(ConvertScript, ColumnFixesKnowTheColumnsOfTheTableSection) {
    // TNo and TCode have defaults and TWhen has none, so the fixes below show when a default is
    // kept, dropped or not needed.
    const char* const table =
        "CREATE TABLE T (\n[TCode] NVARCHAR (10) NULL DEFAULT 'X',\n[TNo] INT NULL DEFAULT 0,\n[TWhen] DATETIME NULL\n) ON [PRIMARY]\nGO\n";
    // Each fix starts with a blank line, which stays in the output even when the statement itself
    // turns out to be needless.
    const char* const fixes =
        "\nALTER TABLE T ALTER COLUMN TNo INT NOT NULL \nGO\n"       // a key column fix: same type
        "\nALTER TABLE T ALTER COLUMN TWhen DATETIME\nGO\n"          // a type fix that changes nothing
        "\nALTER TABLE T ALTER COLUMN TCode INT\nGO\n";              // a type fix from text to number
    // Where the TWhen fix is needless its text disappears but its blank line stays, which gives
    // the three line breaks in a row. PostgreSQL drops the default of TCode before changing the
    // type because 'X' cannot become an INTEGER; MariaDB leaves that default out of the rewritten
    // column for the same statement.
    const struct {
        const char* kind;
        const char* expected;
        int commented;
    } cases[] = {
        {"PROTGESSQL",
         "\nALTER TABLE \"T\" ALTER COLUMN \"TNo\" SET NOT NULL;\n\n\n"
         "ALTER TABLE \"T\" ALTER COLUMN \"TCode\" DROP DEFAULT, ALTER COLUMN \"TCode\" TYPE INTEGER USING \"TCode\"::INTEGER;\n",
         0},
        // MariaDB rewrites the whole column: its default and nullability go with it.
        {"MYSQL",
         "\nALTER TABLE `T` MODIFY COLUMN `TNo` INT DEFAULT 0 NOT NULL;\n"
         "\nALTER TABLE `T` MODIFY COLUMN `TWhen` DATETIME NULL;\n"
         "\nALTER TABLE `T` MODIFY COLUMN `TCode` INT NULL;\n",
         0},
        {"FIREBIRD",
         "\nALTER TABLE \"T\" ALTER COLUMN \"TNo\" SET NOT NULL;\n\n\n"
         "-- Not converted for Firebird: Firebird cannot change the text column TCode into INTEGER\n"
         "-- ALTER TABLE T ALTER COLUMN TCode INT\n",
         1},
    };
    for (const auto& c : cases) {
        // A new converter for each target, since what it has learned belongs to one target's run.
        // The counterpart without learnTables is KeysIndexesAndColumnFixes, where the same kind of
        // fix also has to state the type.
        sqltext::ScriptConverter converter(c.kind);
        converter.learnTables(crlf(table));
        const sqltext::ConvertedScript converted = converter.convert(crlf(fixes));
        EXPECT_EQ(show(converted.text), c.expected) << c.kind;
        EXPECT_EQ(converted.commentedStatements, c.commented) << c.kind;
    }
}

// MariaDB/MySQL and Firebird count a row against 64 KiB (20 texts of 1000 four-byte characters
// are 80 KB): the longest texts leave the row, and what keys them is written the way the target
// can.
TEST(ConvertScript, LongRowsAndKeysOnLongTexts) {
    QString table = QStringLiteral("CREATE TABLE Wide (\r\n[WideNo] INT NOT NULL");
    // Nineteen texts of 1000 characters and one of 4000 come to 76000 + 16000 = 92000 bytes at
    // four bytes a character. Without Text20 the remaining 76000 are still over 64 KiB, so further
    // texts must leave, but Text19 is required to stay.
    for (int i = 1; i <= 20; ++i) table += QStringLiteral(",\r\n[Text%1] NVARCHAR (%2) NULL").arg(i).arg(i == 20 ? 4000 : 1000);
    table += QStringLiteral("\r\n) ON [PRIMARY]\r\nGO\r\n");
    const QString index = crlf("\nCREATE  INDEX IX_Text20 ON Wide(Text20)\nGO\n");
    const QString key = crlf("\nALTER TABLE Wide WITH NOCHECK ADD \nCONSTRAINT Text20 PRIMARY KEY CLUSTERED \n(\nText20\n) ON [PRIMARY]\nGO\n");

    // The same converter takes the table, then the index, then the key. There is no learnTables
    // call: convert itself remembers that Text20 became a LONGTEXT, so the order of these calls
    // matters.
    sqltext::ScriptConverter mysql("MYSQL");
    const QString mysqlTable = mysql.convert(table).text;
    EXPECT_TRUE(mysqlTable.contains("`Text20` LONGTEXT NULL")) << show(mysqlTable);
    EXPECT_TRUE(mysqlTable.contains("`Text19` VARCHAR(1000) NULL"));
    // MySQL can index a LONGTEXT only by a prefix of stated length, hence the number after the
    // column.
    EXPECT_EQ(mysql.convert(index).text, crlf("\nCREATE INDEX `IX_Text20` ON `Wide` (`Text20`(768));\n"));
    const sqltext::ConvertedScript mysqlKey = mysql.convert(key);
    // A prefix does for an ordinary index, but in a primary key it would make rows with the same
    // beginning count as duplicates, so the key is kept as a comment.
    EXPECT_EQ(mysqlKey.commentedStatements, 1);
    EXPECT_TRUE(mysqlKey.text.contains("-- Not converted for MariaDB/MySQL: MariaDB/MySQL cannot put the long text column Text20 into a primary key"))
        << show(mysqlKey.text);

    // Firebird cannot index a BLOB at all, so here even the plain index becomes a comment.
    sqltext::ScriptConverter firebird("FIREBIRD");
    EXPECT_TRUE(firebird.convert(table).text.contains("\"Text20\" BLOB SUB_TYPE TEXT"));
    const sqltext::ConvertedScript firebirdIndex = firebird.convert(index);
    EXPECT_EQ(firebirdIndex.commentedStatements, 1);
    EXPECT_TRUE(firebirdIndex.text.startsWith("\r\n-- Not converted for Firebird: Firebird cannot put the BLOB column Text20 into an index"));

    // PostgreSQL keeps long values outside the row, so the same table needs no change of type
    // there.
    EXPECT_TRUE(sqltext::convertScript(table, "PROTGESSQL").text.contains("\"Text20\" VARCHAR(4000) NULL"));
}

// A name must come out the same wherever it is used, in a definition or a reference, so the cut
// may depend only on the name and the target.
TEST(ConvertScript, NamesLongerThanTheTargetTakesAreCutTheSameWayEverywhere) {
    const QString longName = QStringLiteral("FK_QZ7TSalesOrderLine_QZ7TSalesOrderHead");  // 41 characters
    const QString script = crlf("\nALTER TABLE QZ7TSalesOrderLine ADD \nCONSTRAINT ") + longName +
                           crlf(" FOREIGN KEY \n(\nSOLNo\n) REFERENCES QZ7TSalesOrderHead (\nSOHNo\n) ON UPDATE CASCADE\nGO\n");
    // The expected name is taken from targetName itself, and the script conversion below must
    // produce the very same one.
    const QString firebirdName = sqltext::targetName(longName, ScriptTarget::Firebird);
    // Firebird's limit is counted in bytes, so the size is taken from the UTF-8 form and not from
    // the number of characters.
    EXPECT_EQ(firebirdName.toUtf8().size(), 31);
    EXPECT_TRUE(firebirdName.startsWith("FK_QZ7TSalesOrderLine_"));
    // Both names begin alike and differ only in the last character, which a plain cut would lose.
    // The shortened name therefore has to depend on the whole original, or two constraints could
    // end up with one name.
    EXPECT_NE(firebirdName, sqltext::targetName(longName + "2", ScriptTarget::Firebird));
    EXPECT_TRUE(sqltext::convertScript(script, "FIREBIRD").text.contains("CONSTRAINT \"" + firebirdName + "\" FOREIGN KEY"));
    // The name fits PostgreSQL's limit and must come back unchanged; shortening is only for names
    // that are too long.
    EXPECT_EQ(sqltext::targetName(longName, ScriptTarget::PostgreSql), longName);
    // 70 characters are cut to exactly 64, the longest identifier MySQL takes.
    EXPECT_EQ(sqltext::targetName(QString(70, u'x'), ScriptTarget::MySql).size(), 64);
    // Thai letters are three bytes each in UTF-8: 11 of them are more than Firebird's 31 bytes.
    const QString thai = QString::fromUtf8("ตารางสินค้าคงคลัง");
    // At most 31 and not exactly 31, because a cut may not split a three-byte letter.
    EXPECT_LE(sqltext::targetName(thai, ScriptTarget::Firebird).toUtf8().size(), 31);
}

// Only the frame goes through crlf(); the query is inserted as it is, so it has to be a single
// line.
QString viewOf(const char* query) {
    return crlf("CREATE VIEW V\nAS \n") + QString::fromUtf8(query) + crlf("\nGO\n");
}

// The query of a view, written for each target.
TEST(ConvertScript, ViewQueries) {
    // Whether + joins texts or adds numbers is decided by the operands: First + N' ' + Last holds
    // a text literal and becomes a join, while Qty + 1 stays an addition.
    const struct {
        const char* what;
        const char* query;
        // TOP 5 moves to the end as LIMIT 5. TOP 100 PERCENT is dropped since it limits nothing.
        // STRPOS takes the text first and the sought part second, the reverse of CHARINDEX. LEN
        // ignores trailing blanks, hence the RTRIM inside LENGTH.
        const char* postgres;
        // MySQL reads a backslash in a literal as an escape by default, so one backslash is
        // written as two. Its CONCAT gives NULL as soon as one argument is NULL, unlike SQL
        // Server's, so CONCAT(A, B) becomes CONCAT_WS with an empty separator, which skips NULLs.
        const char* mysql;
        // FIRST 5 stands right after SELECT instead of a LIMIT at the end. CONCAT is spelled as a
        // || chain with each part in COALESCE, because || gives NULL if either side is NULL.
        const char* firebird;
    } cases[] = {
        {"names, aliases and TOP",
         "SELECT TOP 5 o.[Order ID], Amount AS 'Total' FROM dbo.[Order Details] o ORDER BY Amount DESC",
         "SELECT \"o\".\"Order ID\", \"Amount\" AS \"Total\" FROM \"Order Details\" \"o\" ORDER BY \"Amount\" DESC LIMIT 5",
         "SELECT `o`.`Order ID`, `Amount` AS `Total` FROM `Order Details` `o` ORDER BY `Amount` DESC LIMIT 5",
         "SELECT FIRST 5 \"o\".\"Order ID\", \"Amount\" AS \"Total\" FROM \"Order Details\" \"o\" ORDER BY \"Amount\" DESC"},
        {"texts joined by +, N'' literals and a backslash",
         "SELECT First + N' \\ ' + Last AS Name, Qty + 1 AS More FROM P",
         "SELECT \"First\" || ' \\ ' || \"Last\" AS \"Name\", \"Qty\" + 1 AS \"More\" FROM \"P\"",
         "SELECT CONCAT(`First`, ' \\\\ ', `Last`) AS `Name`, `Qty` + 1 AS `More` FROM `P`",
         "SELECT \"First\" || ' \\ ' || \"Last\" AS \"Name\", \"Qty\" + 1 AS \"More\" FROM \"P\""},
        {"Access forms the view may still hold",
         "SELECT DISTINCTROW IIf(Qty > 5, 'many', 'few') AS Much, Now() AS N, Date() AS D FROM P WHERE Sent > #1/31/1995#",
         "SELECT DISTINCT CASE WHEN \"Qty\" > 5 THEN 'many' ELSE 'few' END AS \"Much\", LOCALTIMESTAMP AS \"N\", CURRENT_DATE AS \"D\" FROM \"P\" WHERE \"Sent\" > '1995-01-31'",
         "SELECT DISTINCT CASE WHEN `Qty` > 5 THEN 'many' ELSE 'few' END AS `Much`, NOW() AS `N`, CURRENT_DATE AS `D` FROM `P` WHERE `Sent` > '1995-01-31'",
         "SELECT DISTINCT CASE WHEN \"Qty\" > 5 THEN 'many' ELSE 'few' END AS \"Much\", CURRENT_TIMESTAMP AS \"N\", CURRENT_DATE AS \"D\" FROM \"P\" WHERE \"Sent\" > '1995-01-31'"},
        {"text functions",
         "SELECT ISNULL(Region, '') AS R, LEN(Name) AS L, CHARINDEX('a', Name) AS C, SUBSTRING(Name, 2, 3) AS S, CONCAT(A, B) AS AB FROM P",
         "SELECT COALESCE(\"Region\", '') AS \"R\", LENGTH(RTRIM(\"Name\")) AS \"L\", STRPOS(\"Name\", 'a') AS \"C\", SUBSTRING(\"Name\" FROM 2 FOR 3) AS \"S\", CONCAT(\"A\", \"B\") AS \"AB\" FROM \"P\"",
         "SELECT COALESCE(`Region`, '') AS `R`, CHAR_LENGTH(RTRIM(`Name`)) AS `L`, LOCATE('a', `Name`) AS `C`, SUBSTRING(`Name`, 2, 3) AS `S`, CONCAT_WS('', `A`, `B`) AS `AB` FROM `P`",
         "SELECT COALESCE(\"Region\", '') AS \"R\", CHAR_LENGTH(TRIM(TRAILING FROM \"Name\")) AS \"L\", POSITION('a', \"Name\") AS \"C\", SUBSTRING(\"Name\" FROM 2 FOR 3) AS \"S\", (COALESCE(\"A\", '') || COALESCE(\"B\", '')) AS \"AB\" FROM \"P\""},
        {"casts, dates and a subquery with TOP 100 PERCENT",
         "SELECT CAST(Price AS NVARCHAR(20)) + 'x' AS P, CONVERT(INT, Qty) AS Q, DATEADD(dd, 3, Sent) AS Later, YEAR(Sent) AS Y FROM (SELECT TOP 100 PERCENT * FROM P ORDER BY Sent) AS x",
         "SELECT CAST(\"Price\" AS VARCHAR(20)) || 'x' AS \"P\", CAST(\"Qty\" AS INTEGER) AS \"Q\", (\"Sent\" + (3) * INTERVAL '1 day') AS \"Later\", CAST(EXTRACT(YEAR FROM \"Sent\") AS INTEGER) AS \"Y\" FROM (SELECT * FROM \"P\" ORDER BY \"Sent\") AS \"x\"",
         "SELECT CONCAT(CAST(`Price` AS CHAR(20)), 'x') AS `P`, CAST(`Qty` AS SIGNED) AS `Q`, TIMESTAMPADD(DAY, 3, `Sent`) AS `Later`, YEAR(`Sent`) AS `Y` FROM (SELECT * FROM `P` ORDER BY `Sent`) AS `x`",
         "SELECT CAST(\"Price\" AS VARCHAR(20)) || 'x' AS \"P\", CAST(\"Qty\" AS INTEGER) AS \"Q\", DATEADD(DAY, 3, \"Sent\") AS \"Later\", EXTRACT(YEAR FROM \"Sent\") AS \"Y\" FROM (SELECT * FROM \"P\" ORDER BY \"Sent\") AS \"x\""},
        // Access names the columns Customers.CompanyName and Shippers.CompanyName; a view of two
        // columns CompanyName is refused everywhere.
        {"columns that would come out twice",
         "SELECT Customers.CompanyName, Shippers.CompanyName, Orders.OrderID FROM Orders",
         "SELECT \"Customers\".\"CompanyName\" AS \"Customers.CompanyName\", \"Shippers\".\"CompanyName\" AS \"Shippers.CompanyName\", \"Orders\".\"OrderID\" FROM \"Orders\"",
         "SELECT `Customers`.`CompanyName` AS `Customers.CompanyName`, `Shippers`.`CompanyName` AS `Shippers.CompanyName`, `Orders`.`OrderID` FROM `Orders`",
         "SELECT \"Customers\".\"CompanyName\" AS \"Customers.CompanyName\", \"Shippers\".\"CompanyName\" AS \"Shippers.CompanyName\", \"Orders\".\"OrderID\" FROM \"Orders\""},
    };
    for (const auto& c : cases) {
        // Both arrays share one order, and the index 1 tested below for the backtick quotes is
        // MYSQL; reordering one means changing the others.
        const char* expected[] = {c.postgres, c.mysql, c.firebird};
        const char* kinds[] = {"PROTGESSQL", "MYSQL", "FIREBIRD"};
        for (int k = 0; k < 3; ++k) {
            const sqltext::ConvertedScript converted = sqltext::convertScript(viewOf(c.query), kinds[k]);
            const QString name = k == 1 ? QStringLiteral("`V`") : QStringLiteral("\"V\"");
            EXPECT_EQ(show(converted.text), show("CREATE VIEW " + name + crlf("\nAS \n") + expected[k] + ";\r\n"))
                << c.what << " for " << kinds[k];
        }
    }
}

// What has no form on the target stays as a comment with its reason; the statements around it
// are converted all the same.
TEST(ConvertScript, UntranslatableStatementsBecomeCommentsWithTheirReason) {
    // Each case names one construct and one target. The query must stay on one line, because the
    // expected comment puts it behind a single "-- ".
    const struct {
        const char* what;
        const char* kind;
        const char* query;
        // This is the complete reason, not a part of it: it is compared from the colon to the end
        // of the line.
        const char* reason;
    } cases[] = {
        {"a share of the rows", "PROTGESSQL", "SELECT TOP 10 PERCENT a FROM T", "TOP 10 PERCENT"},
        {"a function of the database", "MYSQL", "SELECT dbo.fnTotal(a) AS t FROM T", "the function fnTotal with 1 arguments has no rule for MariaDB/MySQL"},
        {"a parameter", "FIREBIRD", "SELECT a FROM T WHERE a = @Code", "the parameter @Code"},
        {"a style of CONVERT", "PROTGESSQL", "SELECT CONVERT(NVARCHAR(10), d, 103) AS t FROM T", "CONVERT with a style"},
        {"a limit inside a union", "MYSQL", "SELECT TOP 1 a FROM T UNION SELECT a FROM U", "TOP in a query joined to another by UNION"},
        {"a field of an Access form", "PROTGESSQL", "SELECT a FROM T WHERE a = Forms.Orders.OrderID",
         "the name of three parts ending in OrderID, which names something outside the database"},
    };
    for (const auto& c : cases) {
        // The table in front is convertible, so a count of one below means that the view alone was
        // kept as a comment.
        const QString script = crlf("CREATE TABLE A (\n[ANo] INT NOT NULL\n) ON [PRIMARY]\nGO\n") + viewOf(c.query);
        const sqltext::ConvertedScript converted = sqltext::convertScript(script, c.kind);
        EXPECT_EQ(converted.commentedStatements, 1) << c.what;
        // The reason comes first, then the original statement line by line in its SQL Server
        // spelling, without the GO line. The result of scriptTarget is dereferenced unchecked, so
        // the kinds in this table must be ones that have a target.
        const QString expectedComment = QStringLiteral("-- Not converted for %1: %2\r\n-- CREATE VIEW V\r\n-- AS \r\n-- %3\r\n")
                                            .arg(sqltext::targetTitle(*sqltext::scriptTarget(c.kind)), c.reason, c.query);
        EXPECT_TRUE(converted.text.endsWith(expectedComment)) << c.what << "\n" << show(converted.text);
        EXPECT_TRUE(converted.text.startsWith("CREATE TABLE ")) << c.what;
    }
}

}  // namespace

// The statements are split at the run's own separator line, whatever the script's last line is:
// here the last view is kept as a comment by the publisher, so no line at the end names it.
TEST(ConvertScript, StatementsSplitAtTheRunsSeparator) {
    // The script deliberately ends in comment lines with no separator after them, so the separator
    // cannot be read off its end.
    const QString script = crlf(
        "CREATE VIEW QZ7VA\nAS \nSELECT 1 AS One\nENDBATCH\n"
        "CREATE VIEW QZ7VB\nAS \nSELECT 2 AS Two\nENDBATCH\n"
        "-- View QZ7VC is not created: it is an Access crosstab query (TRANSFORM ... PIVOT).\n"
        "-- TRANSFORM Sum(Qty) AS S\n");
    for (const char* kind : {"PROTGESSQL", "MYSQL", "FIREBIRD"}) {
        // The separator is passed as the third argument. With ENDBATCH taken for ordinary text,
        // the two views would run together into one statement.
        const sqltext::ConvertedScript converted = sqltext::convertScript(script, kind, QStringLiteral("ENDBATCH"));
        EXPECT_FALSE(converted.text.contains(QLatin1String("ENDBATCH"))) << kind << "\n" << show(converted.text);
        // Each view is a statement of its own, ended by ";" after its alias in the target's quotes.
        for (const char* alias : {"One", "Two"})
            EXPECT_TRUE(converted.text.contains(QRegularExpression(QStringLiteral("%1.;\r\n").arg(alias))))
                << kind << "\n" << show(converted.text);
        // Comment lines that were already in the script do not count; the number covers only
        // statements the converter itself had to leave as comments.
        EXPECT_EQ(converted.commentedStatements, 0) << kind;
    }
}
