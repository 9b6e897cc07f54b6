// The copy engine between stores and files: what it adds, what it leaves, the numbers it gives,
// its progress, the register's copy, and that a failure leaves the target as it was.
#include <gtest/gtest.h>

#include "AccessFixtures.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "db/Open.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StoreSchema.h"
#include "update/UpdateRun.h"

using namespace qz7;
using update::Group;
using update::Groups;
using update::Mode;
using update::UpdateOptions;
using update::UpdateResult;

namespace {

const QString kPassword = QStringLiteral("update-pass");

class UpdateRun : public ::testing::Test {
protected:
    void TearDown() override { db::closeIdleConnections(); }

    // A store with the tables of its kind and the given statements run in it.
    QString store(const QString& name, store::StoreKind kind, const QStringList& statements = {}) {
        const QString path = folder.file(name);
        test::createStore(path, kPassword, store::schemaStatements(kind) + statements);
        return store::StoreConnectionString(path, kPassword);
    }
    QString commandStore(const QString& name, const QStringList& statements = {}) {
        return store(name, store::StoreKind::CommandStore, statements);
    }
    QString systemDatabase(const QString& name, const QStringList& statements = {}) {
        return store(name, store::StoreKind::SystemDatabase, statements);
    }
    // A plain SQLite file: its tables are whatever the statements make.
    QString sqliteFile(const QString& name, const QStringList& statements) {
        const QString path = folder.file(name);
        test::createSqliteFile(path, statements);
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
    }

    UpdateResult run(Mode mode, const QString& from, const QString& to, Groups groups) {
        return update::runUpdate(options(mode, from, to, groups), sink);
    }
    static UpdateOptions options(Mode mode, const QString& from, const QString& to, Groups groups) {
        UpdateOptions options;
        options.mode = mode;
        options.fromText = mode == Mode::Register ? QString() : from;
        options.registerText = mode == Mode::Register ? from : QString();
        options.toText = to;
        options.groups = groups;
        return options;
    }
    static QStringList column(const QString& text, const QString& sql) {
        QStringList values;
        const auto rows = db::openUnpooled(text)->query(sql);
        while (rows->next())
            values << (rows->value(0).isNull() ? QStringLiteral("<null>") : rows->value(0).toString());
        return values;
    }

    test::TempFolder folder;
    test::UpdateRecorder sink;
};

Groups only(std::initializer_list<Group> groups) {
    Groups ticked;
    for (Group group : groups) ticked.set(group);
    return ticked;
}

// A row whose alias the target has stays as it is, whatever its other columns say; a missing row
// arrives with the source's values; the run ends with its message.
TEST_F(UpdateRun, AddsMissingRowsAndNeverChangesAPresentOne) {
    const QString from = commandStore("from.dat",
        {"INSERT INTO QZ7TCommandGroup VALUES ('SAL', 'Sales (new)', NULL, 'New.exe', 9, 0)",
         "INSERT INTO QZ7TCommandGroup VALUES ('HR', 'Human Resources', 'บุคคล', 'QZ7HR.exe', 6, 1)"});
    const QString to = commandStore("to.dat",
        {"INSERT INTO QZ7TCommandGroup VALUES ('sal', 'Sales', 'ขาย', 'QZ7Sales.exe', 2, 1)"});
    const UpdateResult result = run(Mode::CommandStore, from, to, only({Group::Report}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(test::rowSnapshot(to, {"QZ7TCommandGroup"}),
              (QStringList{"QZ7TCommandGroup|HR|Human Resources|บุคคล|QZ7HR.exe|6|1",
                           "QZ7TCommandGroup|sal|Sales|ขาย|QZ7Sales.exe|2|1"}));
    EXPECT_EQ(update::rowsText(result.added), "QZ7TCommandGroup 1, QZ7TCommand 0, QZ7TReport 0");
    EXPECT_EQ(sink.events.first(), "busy 1");
    EXPECT_EQ(sink.events.mid(sink.events.size() - 2),
              (QStringList{"busy 0", "message " + update::kDoneMessage}));
}

// A column only the target has takes its default; one only the source has is left behind; a
// null stays null.
TEST_F(UpdateRun, ColumnsGoByNameAndTheTargetKeepsItsDefaults) {
    const QString from = sqliteFile("from.sqlite",
        {"CREATE TABLE QZ7TCode (TCodExtra TEXT, TCodName TEXT, TCodAlias TEXT, TCodPrefix TEXT)",
         "INSERT INTO QZ7TCode VALUES ('only here', 'Invoice', 'INV', NULL)"});
    const QString to = systemDatabase("to.mdb");
    const UpdateResult result = run(Mode::SystemDatabase, from, to, only({Group::Code}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // TCodAlias TCodName TCodName2 TCodPrefix TCodFormat TCodLastNo TCodReset TCodActive
    EXPECT_EQ(test::rowSnapshot(to, {"QZ7TCode"}),
              QStringList{"QZ7TCode|INV|Invoice|<null>|<null>|####|0|0|1"});
}

// New commands take the numbers GetNextNumber gives, in alias order, never the source's.
TEST_F(UpdateRun, NewCommandsAreNumberedInAliasOrder) {
    const QString from = commandStore("from.dat",
        {"INSERT INTO QZ7TCommand (TCmdID, TCmdAlias) VALUES (1, 'ZZ'), (2, 'AA'), (50, 'MM'), (3, 'BB')"});
    const QString to = commandStore("to.dat",
        {"INSERT INTO QZ7TCommand (TCmdID, TCmdAlias) VALUES (7, 'BB'), (3, 'CC')"});
    const UpdateResult result = run(Mode::CommandStore, from, to, only({Group::Report}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(column(to, "SELECT TCmdAlias || '=' || TCmdID FROM QZ7TCommand ORDER BY TCmdID"),
              (QStringList{"CC=3", "BB=7", "AA=8", "MM=9", "ZZ=10"}));
}

// The line number matches as a number, whatever form the source holds it in.
TEST_F(UpdateRun, AccountFormatLinesMatchAsNumbers) {
    const struct {
        const char* declared;
        const char* value;
    } cases[] = {{"INTEGER", "1"}, {"DOUBLE", "1.0"}, {"TEXT", "'1'"}, {"TEXT", "'01'"}};
    int made = 0;
    for (const auto& line : cases) {
        SCOPED_TRACE(std::string(line.declared) + " " + line.value);
        ++made;
        const QString to = systemDatabase(QStringLiteral("to%1.mdb").arg(made),
            {"INSERT INTO QZ7TACFormatMB (TAFMTACFCode, TAFMLn, TAFMCaption) VALUES ('BS01', 1, 'Assets')"});
        const QString from = sqliteFile(QStringLiteral("from%1.sqlite").arg(made),
            {"CREATE TABLE QZ7TACFormatSet (TAFSCode TEXT)", "CREATE TABLE QZ7TACFormatGroup (TAFGCode TEXT)",
             "CREATE TABLE QZ7TACFormat (TACFCode TEXT)",
             QStringLiteral("CREATE TABLE QZ7TACFormatMB (TAFMTACFCode TEXT, TAFMLn %1, TAFMCaption TEXT)").arg(line.declared),
             QStringLiteral("INSERT INTO QZ7TACFormatMB VALUES ('BS01', %1, 'Changed'), ('BS01', 2, 'Debts')").arg(line.value)});
        const UpdateResult result = run(Mode::SystemDatabase, from, to, only({Group::AccountFormat}));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(update::rowsText(result.added),
                  "QZ7TACFormatSet 0, QZ7TACFormatGroup 0, QZ7TACFormat 0, QZ7TACFormatMB 1");
        EXPECT_EQ(column(to, "SELECT TAFMLn || ':' || TAFMCaption FROM QZ7TACFormatMB ORDER BY TAFMLn"),
                  (QStringList{"1:Assets", "2:Debts"}));
    }
}

// The target's lookup sees the rows the run has just added: a key twice in the source (here in
// two spellings the store takes for one) is added once, and the dry count says the same. A null
// alias is looked up as the empty text.
TEST_F(UpdateRun, AKeyTwiceInTheSourceIsAddedOnce) {
    const QString from = sqliteFile("from.sqlite",
        {"CREATE TABLE QZ7TCode (TCodAlias TEXT, TCodName TEXT)",
         "INSERT INTO QZ7TCode VALUES ('AP', 'first'), ('ap', 'second'), ('AR', 'receivable'), (NULL, 'no alias')"});
    const QString to = systemDatabase("to.mdb", {"INSERT INTO QZ7TCode (TCodAlias, TCodName) VALUES ('', 'empty alias')"});
    const Groups groups = only({Group::Code});
    const UpdateResult counted = update::countUpdate(options(Mode::SystemDatabase, from, to, groups));
    const UpdateResult result = run(Mode::SystemDatabase, from, to, groups);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(column(to, "SELECT TCodAlias || ':' || TCodName FROM QZ7TCode ORDER BY TCodAlias"),
              (QStringList{":empty alias", "AP:first", "AR:receivable"}));
    EXPECT_EQ(update::rowsText(result.added), "QZ7TCode 2");
    EXPECT_EQ(update::rowsText(counted.added), update::rowsText(result.added));
}

// Progress: a fixed maximum per copy mode, one step per gated step that ran (also for an empty
// source table), then the maximum; the register mode counts its register rows.
TEST_F(UpdateRun, ProgressMovesPerGatedStep) {
    const QString commands = commandStore("commands.dat");
    const QString system = systemDatabase("system.mdb");
    const QString emptyRegister = commandStore("empty.dat");
    const QString fullRegister = commandStore("full.dat",
        {"INSERT INTO QZ7TTable (TTblAlias) VALUES ('QZ7TA'), ('QZ7TB'), ('QZ7TC'), ('QZ7TD')"});
    const struct {
        const char* name;
        Mode mode;
        QString from;
        QString to;
        Groups groups;
        QStringList progress;
    } cases[] = {
        // Boxes of the other frames change nothing.
        {"quick forms only", Mode::CommandStore, commands, commandStore("to1.dat"),
         only({Group::QuickForm, Group::Code, Group::AccountFormat, Group::Level3}),
         {"max 9", "value 1", "value 2", "value 3", "value 9"}},
        {"empty code table", Mode::SystemDatabase, system, systemDatabase("to2.mdb"),
         only({Group::Code, Group::Report}), {"max 12", "value 1", "value 12"}},
        {"nothing ticked", Mode::SystemDatabase, system, systemDatabase("to3.mdb"), Groups(),
         {"max 12", "value 12"}},
        {"empty register", Mode::Register, emptyRegister, systemDatabase("to4.mdb"),
         only({Group::Level3}), {"max 3", "value 1", "value 3"}},
        {"four register rows", Mode::Register, fullRegister, systemDatabase("to5.mdb"),
         only({Group::Level3}), {"max 4", "value 1", "value 4"}},
        {"level 3 not ticked", Mode::Register, fullRegister, systemDatabase("to6.mdb"),
         only({Group::Level0, Group::Level1, Group::Level2, Group::NewOnly, Group::Report}),
         {"max 4", "value 4"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        sink.events.clear();
        const UpdateResult result = run(test.mode, test.from, test.to, test.groups);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(sink.progress(), test.progress);
        EXPECT_EQ(sink.messages.last(), update::kDoneMessage);
    }
}

// Register rows go into the report-system table by column name after the key prefix: the
// alias into TRpSAlias, the name into TRpSName and so on, never one column into its neighbour.
TEST_F(UpdateRun, RegisterRowsArriveByNameAfterTheKeyPrefix) {
    // The register's columns in an order of their own; TTblSort has no report-system twin below.
    const QString registerStore = sqliteFile("register.sqlite",
        {"CREATE TABLE QZ7TTable (TTblKeyPrefix TEXT, TTblName2 TEXT, TTblAlias TEXT, TTblName TEXT, TTblSort INTEGER)",
         "INSERT INTO QZ7TTable VALUES ('TCUS', 'ลูกค้า', 'QZ7TCustomer', 'Customer (new)', 4)",
         "INSERT INTO QZ7TTable VALUES ('TWHT', 'ภาษีหัก ณ ที่จ่าย', 'QZ7TWithholdingTax', 'Withholding Tax', 9)"});
    const QString to = sqliteFile("to.sqlite",
        {"CREATE TABLE QZ7TReportSystem (TRpSAlias TEXT PRIMARY KEY COLLATE NOCASE, TRpSName TEXT, "
         "TRpSName2 TEXT, TRpSKeyPrefix TEXT, TRpSActive INTEGER DEFAULT 1)",
         "INSERT INTO QZ7TReportSystem VALUES ('qz7tcustomer', 'Customer', 'ลูกค้า', 'TCUS', 0)"});
    const UpdateResult result = run(Mode::Register, registerStore, to, only({Group::Level3}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(test::rowSnapshot(to, {"QZ7TReportSystem"}),
              (QStringList{"QZ7TReportSystem|QZ7TWithholdingTax|Withholding Tax|ภาษีหัก ณ ที่จ่าย|TWHT|1",
                           "QZ7TReportSystem|qz7tcustomer|Customer|ลูกค้า|TCUS|0"}));
    EXPECT_EQ(update::rowsText(result.added), "QZ7TReportSystem 1");
}

// A register without an alias column gives nothing to match on: the run fails, naming it.
TEST_F(UpdateRun, ARegisterWithoutAliasFails) {
    const QString registerStore = sqliteFile("register.sqlite",
        {"CREATE TABLE QZ7TTable (TTblName TEXT)", "INSERT INTO QZ7TTable VALUES ('x')"});
    const QString to = systemDatabase("to.mdb");
    const QStringList before = test::rowSnapshot(to, {"QZ7TReportSystem"});
    const UpdateResult result = run(Mode::Register, registerStore, to, only({Group::Level3}));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QLatin1String("TTblAlias"))) << result.error.toStdString();
    EXPECT_EQ(test::rowSnapshot(to, {"QZ7TReportSystem"}), before);
}

// The last step fails (the target's quick-group table has a required column the source cannot
// fill): the rows of the five finished steps go with the rollback, and the user reads why.
TEST_F(UpdateRun, AFailureInTheLastStepLeavesTheTargetAsItWas) {
    store::initStores(folder.path(), kPassword, true, false);
    const QString from = store::StoreConnectionString(
        store::storePath(folder.path(), store::kDeliveredCommandStore), kPassword);
    const QString to = store::StoreConnectionString(
        store::storePath(folder.path(), store::kCommandStore), kPassword);
    {
        const db::ConnectionPtr target = db::openUnpooled(to);
        target->execute(QStringLiteral("DROP TABLE QZ7TQuickGroupMB"));
        target->execute(QStringLiteral(
            "CREATE TABLE QZ7TQuickGroupMB (TQGMTQFGCode TEXT, TQGMTQFMAlias TEXT, TQGMOwner TEXT NOT NULL)"));
    }
    const QStringList tables{"QZ7TCommandGroup", "QZ7TCommand", "QZ7TReport", "QZ7TQuickForm",
                             "QZ7TQuickField", "QZ7TQuickGroupMB"};
    const QStringList before = test::rowSnapshot(to, tables);
    const UpdateResult counted = update::countUpdate(options(Mode::CommandStore, from, to, only({Group::Report, Group::QuickForm})));
    ASSERT_TRUE(counted.ok) << counted.error.toStdString();
    ASSERT_GT(counted.added.back().rows, 0);  // the last step has rows to add
    const UpdateResult result = run(Mode::CommandStore, from, to, only({Group::Report, Group::QuickForm}));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.added.empty());
    EXPECT_EQ(test::rowSnapshot(to, tables), before);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(sink.messages.first().startsWith(update::kFailedMessage));
    EXPECT_TRUE(sink.messages.first().contains(QLatin1String("TQGMOwner")))
        << sink.messages.first().toStdString();
    EXPECT_EQ(sink.progress().filter(QRegularExpression(QStringLiteral("^value "))).size(), 5);
    EXPECT_EQ(sink.events.mid(sink.events.size() - 2).first(), "busy 0");
}

// Texts that do not open, and a target that cannot be written: the run fails before it changes
// anything and says why; an Access/Jet target names the conversion.
TEST_F(UpdateRun, RefusedConnectionsFailWithTheirReason) {
    QZ7_ACCESS_FIXTURE(jet, folder, "nwind.mdb");
    const QString jetText = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(jet);
    const QByteArray jetBefore = test::fileBytes(jet);
    const QString from = commandStore("from.dat",
        {"INSERT INTO QZ7TCommandGroup (TCmGAlias) VALUES ('SAL')"});
    const struct {
        const char* name;
        QString from;
        QString to;
        const char* named;
    } cases[] = {
        {"Access target", from, jetText, "qz7 store import"},
        {"blank source text", QStringLiteral("   "), commandStore("to.dat"), ""},
        {"missing target file", from,
         store::StoreConnectionString(folder.file("absent.dat"), kPassword), "absent.dat"},
        {"source lacks the tables", systemDatabase("system.mdb"), commandStore("to2.dat"),
         "QZ7TCommandGroup"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        sink.events.clear();
        sink.messages.clear();
        const UpdateResult result = run(Mode::CommandStore, test.from, test.to, only({Group::Report}));
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages.first().startsWith(update::kFailedMessage));
        EXPECT_TRUE(sink.messages.first().contains(QLatin1String(test.named)))
            << sink.messages.first().toStdString();
        EXPECT_FALSE(sink.messages.first().contains(kPassword));
        EXPECT_EQ(sink.events.filter(QStringLiteral("busy")).last(), "busy 0");
    }
    EXPECT_EQ(test::fileBytes(jet), jetBefore);
}

// On the delivered sample stores, every mode: the dry count equals what the run then adds, the
// run adds something, and a second run adds nothing.
TEST_F(UpdateRun, DryCountMatchesTheRunAndASecondRunAddsNothing) {
    ASSERT_TRUE(store::initStores(folder.path(), kPassword, true, false).ok);
    const auto text = [&](const QString& name) {
        return store::StoreConnectionString(store::storePath(folder.path(), name), kPassword);
    };
    const struct {
        Mode mode;
        QString from;
        QString to;
        Groups groups;
    } cases[] = {
        {Mode::CommandStore, text(store::kDeliveredCommandStore), text(store::kCommandStore),
         only({Group::Report, Group::QuickForm})},
        {Mode::SystemDatabase, text(store::kDeliveredSystemDatabase), text(store::kSystemDatabase),
         only({Group::Code, Group::Command, Group::AccountFormat})},
        {Mode::Register, text(store::kDeliveredCommandStore), text(store::kSystemDatabase),
         only({Group::Level3})},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        const UpdateOptions options = UpdateRun::options(test.mode, test.from, test.to, test.groups);
        const UpdateResult counted = update::countUpdate(options);
        const UpdateResult first = update::runUpdate(options, sink);
        const UpdateResult second = update::runUpdate(options, sink);
        ASSERT_TRUE(counted.ok && first.ok && second.ok) << first.error.toStdString();
        EXPECT_GT(first.total(), 0);
        EXPECT_EQ(update::rowsText(counted.added), update::rowsText(first.added));
        EXPECT_EQ(second.total(), 0) << update::rowsText(second.added).toStdString();
        EXPECT_EQ(update::countUpdate(options).total(), 0);
    }
}

}  // namespace
