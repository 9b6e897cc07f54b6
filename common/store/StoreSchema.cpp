/*
 * Holds the SQL that builds each kind of store and maps file names to those kinds. A caller can go
 * from a file name through storeRoleOf to a StoreRole, and with its kind to schemaStatements for
 * the list to run from front to back. Order within a list matters: an index comes after its table,
 * and a view after the tables it selects from. The statements have no IF NOT EXISTS, so they suit
 * an empty database; run again on a built store, they fail at the first table.
 */
#include "StoreSchema.h"

#include "StoreFiles.h"

// Column choices are explained once, in docs/stores.md. Names the ERP compares are NOCASE because
// Access compares text without regard to case; dates are ISO text in DATETIME columns; booleans
// are 0/1 in BOOLEAN columns. System tables carry no foreign keys: the copy engine adds their rows
// table by table.

namespace qz7::store {

namespace {

// QZ7Command.dat and NQZ7command.dat: table register, command register, reports and quick forms.
const QStringList kCommandStoreSchema{
    QStringLiteral(R"(CREATE TABLE QZ7TTable (
  TTblAlias VARCHAR(128) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TTblName VARCHAR(128) COLLATE NOCASE,
  TTblName2 VARCHAR(128),
  TTblType SMALLINT DEFAULT 0,
  TTblKeyPrefix VARCHAR(4) COLLATE NOCASE,
  TTblSort INTEGER DEFAULT 0,
  TTblFlag1 SMALLINT DEFAULT 0,
  TTblFlag2 SMALLINT DEFAULT 0,
  TTblRemark VARCHAR(255)
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TCommandGroup (
  TCmGAlias VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCmGName VARCHAR(100),
  TCmGName2 VARCHAR(100),
  TCmGShell VARCHAR(255),
  TCmGSort INTEGER DEFAULT 0,
  TCmGActive BOOLEAN DEFAULT 1
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TCommand (
  TCmdID INTEGER NOT NULL UNIQUE,
  TCmdAlias VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCmdName VARCHAR(100),
  TCmdName2 VARCHAR(100),
  TCmdTCmGAlias VARCHAR(30) COLLATE NOCASE,
  TCmdForm VARCHAR(100),
  TCmdType SMALLINT DEFAULT 0,
  TCmdSort INTEGER DEFAULT 0,
  TCmdActive BOOLEAN DEFAULT 1
))"),
    QStringLiteral("CREATE INDEX IX_QZ7TCommand_TCmdTCmGAlias ON QZ7TCommand (TCmdTCmGAlias)"),
    QStringLiteral(R"(CREATE TABLE QZ7TReport (
  TRptAlias VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TRptName VARCHAR(100),
  TRptName2 VARCHAR(100),
  TRptTCmGAlias VARCHAR(30) COLLATE NOCASE,
  TRptFileName VARCHAR(255),
  TRptType SMALLINT DEFAULT 0,
  TRptSort INTEGER DEFAULT 0,
  TRptActive BOOLEAN DEFAULT 1
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TQuickForm (
  TQFmAlias VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TQFmName VARCHAR(100),
  TQFmName2 VARCHAR(100),
  TQFmTableName VARCHAR(128) COLLATE NOCASE,
  TQFmKeyField VARCHAR(64) COLLATE NOCASE,
  TQFmWidth INTEGER DEFAULT 9000,
  TQFmHeight INTEGER DEFAULT 6000,
  TQFmSQL TEXT
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TQuickField (
  TQFFTQFmAlias VARCHAR(30) COLLATE NOCASE NOT NULL,
  TQFFFieldName VARCHAR(64) COLLATE NOCASE NOT NULL,
  TQFFCaption VARCHAR(100),
  TQFFCaption2 VARCHAR(100),
  TQFFSort INTEGER DEFAULT 0,
  TQFFWidth INTEGER DEFAULT 1440,
  TQFFRequired BOOLEAN DEFAULT 0,
  TQFFDefault VARCHAR(255),
  PRIMARY KEY (TQFFTQFmAlias, TQFFFieldName)
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TQuickGroupMB (
  TQGMTQFGCode VARCHAR(30) COLLATE NOCASE NOT NULL,
  TQGMTQFMAlias VARCHAR(30) COLLATE NOCASE NOT NULL,
  TQGMSort INTEGER DEFAULT 0,
  PRIMARY KEY (TQGMTQFGCode, TQGMTQFMAlias)
))"),
    QStringLiteral(R"(CREATE VIEW QZ7VCommand AS
SELECT QZ7TCommand.TCmdID AS TCmdID, QZ7TCommand.TCmdAlias AS TCmdAlias, QZ7TCommand.TCmdName AS TCmdName,
  QZ7TCommand.TCmdName2 AS TCmdName2, QZ7TCommand.TCmdTCmGAlias AS TCmdTCmGAlias, QZ7TCommand.TCmdForm AS TCmdForm,
  QZ7TCommandGroup.TCmGName AS TCmGName, QZ7TCommandGroup.TCmGShell AS TCmGShell
FROM QZ7TCommand LEFT JOIN QZ7TCommandGroup ON QZ7TCommandGroup.TCmGAlias = QZ7TCommand.TCmdTCmGAlias)"),
};

// QZ7database.mdb and NQZ7database.mdb: the ERP's system tables.
const QStringList kSystemDatabaseSchema{
    QStringLiteral(R"(CREATE TABLE QZ7TCode (
  TCodAlias VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCodName VARCHAR(100),
  TCodName2 VARCHAR(100),
  TCodPrefix VARCHAR(10),
  TCodFormat VARCHAR(30) DEFAULT '####',
  TCodLastNo INTEGER DEFAULT 0,
  TCodReset SMALLINT DEFAULT 0,
  TCodActive BOOLEAN DEFAULT 1
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TCustomTool (
  TCtTAlias VARCHAR(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCtTName VARCHAR(100),
  TCtTName2 VARCHAR(100),
  TCtTFileName VARCHAR(255),
  TCtTParameter VARCHAR(255),
  TCtTSort INTEGER DEFAULT 0,
  TCtTActive BOOLEAN DEFAULT 1
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TACFormatSet (
  TAFSCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TAFSName VARCHAR(100),
  TAFSName2 VARCHAR(100),
  TAFSActive BOOLEAN DEFAULT 1
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TACFormatGroup (
  TAFGCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TAFGTAFSCode VARCHAR(20) COLLATE NOCASE,
  TAFGName VARCHAR(100),
  TAFGName2 VARCHAR(100),
  TAFGSort INTEGER DEFAULT 0
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TACFormat (
  TACFCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TACFTAFGCode VARCHAR(20) COLLATE NOCASE,
  TACFName VARCHAR(100),
  TACFName2 VARCHAR(100),
  TACFType SMALLINT DEFAULT 0,
  TACFSort INTEGER DEFAULT 0
))"),
    QStringLiteral(R"(CREATE TABLE QZ7TACFormatMB (
  TAFMTACFCode VARCHAR(20) COLLATE NOCASE NOT NULL,
  TAFMLn SMALLINT NOT NULL,
  TAFMCaption VARCHAR(100),
  TAFMCaption2 VARCHAR(100),
  TAFMAccFrom VARCHAR(20),
  TAFMAccTo VARCHAR(20),
  TAFMSign SMALLINT DEFAULT 1,
  TAFMBold BOOLEAN DEFAULT 0,
  TAFMIndent SMALLINT DEFAULT 0,
  PRIMARY KEY (TAFMTACFCode, TAFMLn)
))"),
    // Same column order and kinds as QZ7TTable: register rows are copied into it by position.
    QStringLiteral(R"(CREATE TABLE QZ7TReportSystem (
  TRpSAlias VARCHAR(128) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TRpSName VARCHAR(128) COLLATE NOCASE,
  TRpSName2 VARCHAR(128),
  TRpSType SMALLINT DEFAULT 0,
  TRpSKeyPrefix VARCHAR(4) COLLATE NOCASE,
  TRpSSort INTEGER DEFAULT 0,
  TRpSFlag1 SMALLINT DEFAULT 0,
  TRpSFlag2 SMALLINT DEFAULT 0,
  TRpSRemark VARCHAR(255)
))"),
};

// QZ7DataTool.mdb: the publisher's catalogue of its last run.
const QStringList kCatalogueSchema{
    QStringLiteral(R"(CREATE TABLE TableList (
  TableNo INTEGER,
  TableDateCreated DATETIME,
  TableName VARCHAR(255) COLLATE NOCASE,
  TableKeyPrefix VARCHAR(4),
  TableKEYIDEN VARCHAR(50),
  TableSQLScript TEXT
))"),
    QStringLiteral("CREATE INDEX IX_TableList_TableName ON TableList (TableName)"),
    QStringLiteral(R"(CREATE TABLE TableDepend (
  TableName VARCHAR(255) COLLATE NOCASE,
  TableDepend VARCHAR(255) COLLATE NOCASE
))"),
    QStringLiteral(R"(CREATE TABLE ViewList (
  ViewNo INTEGER,
  ViewDateCreated DATETIME,
  ViewName VARCHAR(255) COLLATE NOCASE,
  ViewSQLScript TEXT,
  ViewDepend TEXT,
  ViewDependOn TEXT
))"),
    QStringLiteral("CREATE INDEX IX_ViewList_ViewName ON ViewList (ViewName)"),
    QStringLiteral(R"(CREATE TABLE ViewDepend (
  ViewName VARCHAR(255) COLLATE NOCASE,
  ViewDepend VARCHAR(255) COLLATE NOCASE
))"),
    // One row per dependency row, numbered with its dependent's current number. A subquery rather
    // than a join, so that two catalogue rows of one name cannot double a dependency.
    QStringLiteral(R"(CREATE VIEW TableDependNo AS
SELECT TableDepend.TableName AS TableName, TableDepend.TableDepend AS TableDepend,
  (SELECT TableList.TableNo FROM TableList WHERE TableList.TableName = TableDepend.TableName LIMIT 1) AS TableNo
FROM TableDepend)"),
    QStringLiteral(R"(CREATE VIEW ViewDependNo AS
SELECT ViewDepend.ViewName AS ViewName, ViewDepend.ViewDepend AS ViewDepend,
  (SELECT ViewList.ViewNo FROM ViewList WHERE ViewList.ViewName = ViewDepend.ViewName LIMIT 1) AS ViewNo
FROM ViewDepend)"),
};

// QZ7Alerter.dat: the alert tasks, exactly the columns the alerter reads and writes.
const QStringList kAlerterSchema{
    QStringLiteral(R"(CREATE TABLE QZ7TAlerterTask (
  TALTID INTEGER NOT NULL PRIMARY KEY,
  TALTTDTSID SMALLINT,
  TALTUserName VARCHAR(50) COLLATE NOCASE,
  TALTUserPassword VARCHAR(255),
  TALTTBraCode VARCHAR(10) COLLATE NOCASE,
  TALTEvery DOUBLE DEFAULT 1,
  TALTBottom SMALLINT DEFAULT 450,
  TALTRight SMALLINT DEFAULT 30,
  TALTAutohide DOUBLE DEFAULT 0.1,
  TALTOnChangeOnly SMALLINT DEFAULT 0,
  TALTLastRun DATETIME,
  TALTRunCount SMALLINT DEFAULT 0
))"),
};

// config.dat: the register of ERP company databases.
const QStringList kConfigSchema{
    QStringLiteral(R"(CREATE TABLE QZ7TDataSource (
  TDTSID INTEGER NOT NULL PRIMARY KEY CHECK (TDTSID <> 0),
  TDTSName VARCHAR(100) COLLATE NOCASE,
  TDTSName2 VARCHAR(100),
  TDTSConnection TEXT,
  TDTSSort INTEGER DEFAULT 0,
  TDTSActive BOOLEAN DEFAULT 1
))"),
};

}  // namespace

// Whole names are compared, so a path with a folder in front matches nothing and has to be cut
// down to its file name first. The delivered command store, in any letter case, gives
// {CommandStore, true}; schemaStatements(StoreKind::CommandStore) then returns the list that
// begins with QZ7TTable.
std::optional<StoreRole> storeRoleOf(const QString& fileName) {
    struct Entry {
        // A reference, so the name it is bound to must outlive the array.
        const QString& name;
        StoreRole role;
    };
    // Seven names lead to five kinds: the system database and the command store each have a file
    // in use (false) and a delivered one (true), the other three kinds a single file. A name
    // missing here is treated as no store, even if its kind has a schema below.
    const Entry entries[] = {
        {kSystemDatabase, {StoreKind::SystemDatabase, false}},
        {kDeliveredSystemDatabase, {StoreKind::SystemDatabase, true}},
        {kCatalogueStore, {StoreKind::Catalogue, false}},
        {kCommandStore, {StoreKind::CommandStore, false}},
        {kDeliveredCommandStore, {StoreKind::CommandStore, true}},
        {kAlerterStore, {StoreKind::Alerter, false}},
        {kConfigStore, {StoreKind::Config, false}},
    };
    // The first match wins, so two entries whose names differ only in letter case would leave the
    // later one out of reach. The role is copied out, as the array ends with the call.
    for (const Entry& entry : entries)
        if (entry.name.compare(fileName, Qt::CaseInsensitive) == 0) return entry.role;
    // StoreKind has no value for "unknown", and its first one is SystemDatabase: a
    // zero-initialised role would pass for a system database. The empty optional keeps the two
    // apart, and callers must test it before reading a role.
    return std::nullopt;
}

// Returns a reference to a constant list of this file, valid until the program ends, so callers
// need no copy. The lists are built during static initialisation; a static initialiser in another
// source file could run before that and must not call this.
const QStringList& schemaStatements(StoreKind kind) {
    // There is no default label, so that a compiler that checks enum switches can point here when
    // a StoreKind is added without its schema.
    switch (kind) {
        case StoreKind::SystemDatabase:
            // None of these statements refers to another's table, so their order is free. A column
            // added to QZ7TReportSystem must match QZ7TTable in the command store, place for
            // place, because rows are copied by position.
            return kSystemDatabaseSchema;
        case StoreKind::CommandStore:
            // QZ7VCommand stands last because it reads QZ7TCommand and QZ7TCommandGroup. Its LEFT
            // JOIN keeps a command whose group has no row: the command is still listed, with
            // TCmGName and TCmGShell as NULL.
            return kCommandStoreSchema;
        case StoreKind::Catalogue:
            // The two numbering views look up their numbers when queried, so renumbering TableList
            // or ViewList needs no change to the dependency rows. A dependent that is not in the
            // catalogue keeps its row, with NULL as its number.
            return kCatalogueSchema;
        case StoreKind::Alerter:
            // StorePasswordValues.cpp spells out QZ7TAlerterTask, TALTID and TALTUserPassword
            // again, so a rename has to be made in both places. It also relies on TALTID being the
            // primary key, to update one task at a time.
            return kAlerterSchema;
        case StoreKind::Config:
            // The CHECK that keeps TDTSID from being 0 serves the company picker, which returns 0
            // for "none chosen": a company with that number could not be told from a cancelled
            // dialog.
            return kConfigSchema;
    }
    // Reached only with a value outside the enumerators, such as a cast integer. Without this
    // return, control would run off the end of a function that must return a reference, which is
    // undefined behaviour.
    return kConfigSchema;
}

}  // namespace qz7::store
