/*
 * Builds the sample business database of a small trading company inside an open store: first its
 * tables, indexes and views, then a set of rows that agree with one another. The schema sits in
 * lists of tagged SQL statements and the data in functions that return row sets, grouped by the
 * same business areas. Tags pick what belongs to the delivered release and what to the copy in
 * use, so one call with a flag yields either variant. Schema groups run from dependants back to
 * reference data, while rows go in from reference data forward, so the whole schema has to exist
 * before the first insert.
 */
#include "SampleBusinessTables.h"

#include <algorithm>

#include <QByteArray>

#include "SampleData.h"

namespace qz7::store {

namespace {

// Pairs one SQL command with the copies of the database it is meant for. The lists below fill it
// by aggregate initialisation, so the order of the two fields matters: a new field must go at the
// end or each entry has to change. runStatements is the only reader.
struct Statement {
    // Compared with the delivered flag through belongsToCopy before the SQL runs. Three entries
    // differ between the copies: the shelf life column and the withholding tax table are tagged
    // Delivered, the customer contact table InUse. An index added to one of those tables needs the
    // same tag as its table, or it would be run where the table does not exist.
    SampleCopy copy;
    // One command per entry, handed to execute as it stands. The multi-line texts are raw strings
    // that end at the first closing parenthesis followed by a double quote. In the closing line of
    // a CREATE TABLE the first parenthesis therefore belongs to the SQL, the second ends the raw
    // string and the third ends QStringLiteral; SQL that itself held that pair of characters would
    // be cut short.
    QString sql;
};

// Reference data: currencies, countries, provinces, companies with their branches, fiscal years
// and periods (the chain journal line -> journal -> period -> fiscal year -> company).
const std::vector<Statement>& referenceTables() {
    // Codes are declared COLLATE NOCASE on both sides of a reference, so "thb" and "THB" are the
    // same currency and cannot both be primary keys; the folding covers ASCII letters only.
    // Several keys are composite: an exchange rate is found by currency and date, which lets USD
    // have one rate in January and another in February, and a period by company, year and number,
    // so period 1 of 2024 can exist for two companies.
    static const std::vector<Statement> statements{
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TCurrency (
  TCurCode VARCHAR(3) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCurName VARCHAR(50) NOT NULL,
  TCurName2 VARCHAR(50),
  TCurSymbol VARCHAR(5) DEFAULT 'N/A',
  TCurDecimals SMALLINT DEFAULT 2
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TExchangeRate (
  TExRTCurCode VARCHAR(3) COLLATE NOCASE NOT NULL REFERENCES QZ7TCurrency (TCurCode),
  TExRDate DATETIME NOT NULL,
  TExRRate DECIMAL(19,6) NOT NULL,
  PRIMARY KEY (TExRTCurCode, TExRDate)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TCountry (
  TCtyCode VARCHAR(2) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCtyName VARCHAR(60) NOT NULL,
  TCtyName2 VARCHAR(60),
  TCtyTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TProvince (
  TPrvCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TPrvTCtyCode VARCHAR(2) COLLATE NOCASE NOT NULL REFERENCES QZ7TCountry (TCtyCode),
  TPrvName VARCHAR(60) NOT NULL,
  TPrvName2 VARCHAR(60)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TCompany (
  TComCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TComName VARCHAR(100) NOT NULL,
  TComName2 VARCHAR(100),
  TComTaxID VARCHAR(13) DEFAULT 'N/A',
  TComAddress TEXT,
  TComTCtyCode VARCHAR(2) COLLATE NOCASE REFERENCES QZ7TCountry (TCtyCode),
  TComTCurCode VARCHAR(3) COLLATE NOCASE NOT NULL REFERENCES QZ7TCurrency (TCurCode),
  TComLogo BLOB,
  TComActive BOOLEAN DEFAULT 1,
  TComCreated DATETIME
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TBranch (
  TBraTComCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TCompany (TComCode),
  TBraCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TBraName VARCHAR(100) NOT NULL,
  TBraName2 VARCHAR(100),
  TBraTPrvCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TProvince (TPrvCode),
  TBraPhone VARCHAR(30) DEFAULT 'N/A',
  TBraHeadOffice BOOLEAN DEFAULT 0,
  PRIMARY KEY (TBraTComCode, TBraCode)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TFiscalYear (
  TFYrTComCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TCompany (TComCode),
  TFYrYear SMALLINT NOT NULL,
  TFYrStart DATETIME NOT NULL,
  TFYrEnd DATETIME NOT NULL,
  TFYrClosed BOOLEAN DEFAULT 0,
  PRIMARY KEY (TFYrTComCode, TFYrYear)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPeriod (
  TPerTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TPerTFYrYear SMALLINT NOT NULL,
  TPerNo SMALLINT NOT NULL,
  TPerStart DATETIME NOT NULL,
  TPerEnd DATETIME NOT NULL,
  TPerClosed BOOLEAN DEFAULT 0,
  PRIMARY KEY (TPerTComCode, TPerTFYrYear, TPerNo),
  FOREIGN KEY (TPerTComCode, TPerTFYrYear) REFERENCES QZ7TFiscalYear (TFYrTComCode, TFYrYear)
))")},
        {SampleCopy::Both,
         QStringLiteral("CREATE INDEX IX_QZ7TPeriod_TPerStart ON QZ7TPeriod (TPerStart)")},
    };
    // Returns a reference to the function's static list, which is built on the first call and
    // lives until the program ends. addSampleBusinessTables relies on that when it takes the
    // address of the result; returning by value would leave it with nothing to point at. SQLite
    // does not enforce the declared lengths and has no separate boolean type, so the sample rows
    // have to keep to the lengths themselves and give flags as 1 or 0.
    return statements;
}

// Organisation and ledger: accounts and departments refer to themselves (their parent).
const std::vector<Statement>& organisationTables() {
    // A parent column is left nullable because the top of each tree has none, and SQLite does not
    // check a foreign key that is NULL. Account 1110 leads to 1100, then to 1000, where TAccParent
    // is NULL. An employee names company and branch together, since a branch code is unique only
    // within its company, and a journal needs the three columns company, year and number to reach
    // its period.
    static const std::vector<Statement> statements{
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TAccount (
  TAccCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TAccName VARCHAR(100) NOT NULL,
  TAccName2 VARCHAR(100),
  TAccType SMALLINT NOT NULL DEFAULT 1,
  TAccParent VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TAccount (TAccCode),
  TAccLevel SMALLINT DEFAULT 1,
  TAccPostable BOOLEAN DEFAULT 1
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TDepartment (
  TDepCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TDepName VARCHAR(100) NOT NULL,
  TDepName2 VARCHAR(100),
  TDepParent VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TDepartment (TDepCode),
  TDepTComCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TCompany (TComCode)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TEmployee (
  TEmpCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TEmpFirstName VARCHAR(50) NOT NULL,
  TEmpLastName VARCHAR(50) NOT NULL,
  TEmpName2 VARCHAR(100),
  TEmpTDepCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TDepartment (TDepCode),
  TEmpTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TEmpTBraCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TEmpHireDate DATETIME,
  TEmpEmail VARCHAR(100) DEFAULT 'N/A',
  TEmpSalary CURRENCY DEFAULT 0,
  TEmpPhoto BLOB,
  TEmpActive BOOLEAN DEFAULT 1,
  FOREIGN KEY (TEmpTComCode, TEmpTBraCode) REFERENCES QZ7TBranch (TBraTComCode, TBraCode)
))")},
        {SampleCopy::Both, QStringLiteral("CREATE INDEX IX_QZ7TEmployee_TEmpLastName ON "
                                          "QZ7TEmployee (TEmpLastName, TEmpFirstName)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TProject (
  TPrjCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TPrjName VARCHAR(100) NOT NULL,
  TPrjName2 VARCHAR(100),
  TPrjTComCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TCompany (TComCode),
  TPrjTEmpCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TEmployee (TEmpCode),
  TPrjStart DATETIME,
  TPrjEnd DATETIME,
  TPrjBudget CURRENCY DEFAULT 0,
  TPrjNote TEXT
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TJournal (
  TJnlID INTEGER NOT NULL PRIMARY KEY,
  TJnlDocNo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
  TJnlTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TJnlTFYrYear SMALLINT NOT NULL,
  TJnlTPerNo SMALLINT NOT NULL,
  TJnlDate DATETIME NOT NULL,
  TJnlTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TJnlDescription TEXT,
  TJnlPosted BOOLEAN DEFAULT 0,
  FOREIGN KEY (TJnlTComCode, TJnlTFYrYear, TJnlTPerNo) REFERENCES QZ7TPeriod (TPerTComCode, TPerTFYrYear, TPerNo)
))")},
        {SampleCopy::Both,
         QStringLiteral("CREATE INDEX IX_QZ7TJournal_TJnlDate ON QZ7TJournal (TJnlDate)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TJournalLine (
  TJLnTJnlID INTEGER NOT NULL REFERENCES QZ7TJournal (TJnlID),
  TJLnLn SMALLINT NOT NULL,
  TJLnTAccCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TAccount (TAccCode),
  TJLnDebit CURRENCY DEFAULT 0,
  TJLnCredit CURRENCY DEFAULT 0,
  TJLnMemo VARCHAR(255) DEFAULT 'N/A',
  TJLnTPrjCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TProject (TPrjCode),
  PRIMARY KEY (TJLnTJnlID, TJLnLn)
))")},
        {SampleCopy::Both,
         QStringLiteral(
             "CREATE INDEX IX_QZ7TJournalLine_TJLnTAccCode ON QZ7TJournalLine (TJLnTAccCode)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TBankAccount (
  TBnkCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TBnkName VARCHAR(100) NOT NULL,
  TBnkName2 VARCHAR(100),
  TBnkAccountNo VARCHAR(20) NOT NULL UNIQUE,
  TBnkTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TBnkTAccCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TAccount (TAccCode)
))")},
    };
    // A journal line is keyed by journal and line number, so numbering starts at 1 again in each
    // journal. That key begins with the journal, so it cannot serve a search by account, which is
    // what the separate index on TJLnTAccCode is for. The project on a line is optional, the
    // account is not. Several bank accounts may share one ledger account, as both sample ones do
    // with 1120, but TBnkAccountNo must be unique.
    return statements;
}

// Items, units, warehouses and stock.
const std::vector<Statement>& inventoryTables() {
    // Order inside the list matters more than order between lists: runStatements goes from top to
    // bottom, so the ALTER TABLE and the CREATE INDEX on QZ7TItem must stay below its CREATE
    // TABLE. The added column lands at the end of the table in the delivered copy. It is in place
    // before rows are inserted, and since inventoryRows does not name it, the items there get its
    // default of 0 and the same insert fits both copies.
    static const std::vector<Statement> statements{
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TUnit (
  TUntCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TUntName VARCHAR(50) NOT NULL,
  TUntName2 VARCHAR(50)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TItemGroup (
  TItGCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TItGName VARCHAR(100) NOT NULL,
  TItGName2 VARCHAR(100),
  TItGTAccSales VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TAccount (TAccCode),
  TItGTAccStock VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TAccount (TAccCode)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TItem (
  TItmCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TItmName VARCHAR(100) NOT NULL,
  TItmName2 VARCHAR(100),
  TItmTItGCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TItemGroup (TItGCode),
  TItmTUntCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TUnit (TUntCode),
  TItmBarcode VARCHAR(20) UNIQUE,
  TItmCost CURRENCY DEFAULT 0,
  TItmPrice CURRENCY DEFAULT 0,
  TItmWeight DOUBLE DEFAULT 0,
  TItmVatable BOOLEAN DEFAULT 1,
  TItmNote TEXT,
  TItmPicture BLOB,
  TItmActive BOOLEAN DEFAULT 1
))")},
        // New in the delivered release: the copy in use lacks this column.
        {SampleCopy::Delivered,
         QStringLiteral("ALTER TABLE QZ7TItem ADD COLUMN TItmShelfLife SMALLINT DEFAULT 0")},
        {SampleCopy::Both,
         QStringLiteral("CREATE INDEX IX_QZ7TItem_TItmName ON QZ7TItem (TItmName)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TItemUnit (
  TIUnTItmCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TItem (TItmCode),
  TIUnTUntCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TUnit (TUntCode),
  TIUnFactor DOUBLE NOT NULL DEFAULT 1,
  PRIMARY KEY (TIUnTItmCode, TIUnTUntCode)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TWarehouse (
  TWhsCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TWhsName VARCHAR(100) NOT NULL,
  TWhsName2 VARCHAR(100),
  TWhsTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TWhsTBraCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TWhsAddress TEXT,
  FOREIGN KEY (TWhsTComCode, TWhsTBraCode) REFERENCES QZ7TBranch (TBraTComCode, TBraCode)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TStockBalance (
  TStBTWhsCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TWarehouse (TWhsCode),
  TStBTItmCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TItem (TItmCode),
  TStBQty DOUBLE DEFAULT 0,
  TStBUpdated DATETIME,
  PRIMARY KEY (TStBTWhsCode, TStBTItmCode)
))")},
        {SampleCopy::Both,
         QStringLiteral(
             "CREATE INDEX IX_QZ7TStockBalance_TStBTItmCode ON QZ7TStockBalance (TStBTItmCode)")},
    };
    // The key of QZ7TItemUnit, item and unit together, is also the target of a foreign key from
    // the price list lines, so it must remain a primary key or a unique pair. A stock balance is
    // one row per warehouse and item; the key starts with the warehouse, and the index on
    // TStBTItmCode covers the search for one item across warehouses.
    return statements;
}

// Customers, suppliers and prices.
const std::vector<Statement>& partnerTables() {
    // TCusTaxID has a unique index but, unlike the phone and e-mail columns, no 'N/A' default.
    // SQLite lets many rows hold NULL under a unique index, so customers without a tax number can
    // coexist, whereas a shared default text would make the second such customer fail. The same
    // holds for TItmBarcode among the items. Suppliers have no such index, so their tax numbers
    // may repeat.
    static const std::vector<Statement> statements{
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPaymentTerm (
  TPTmCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TPTmName VARCHAR(50) NOT NULL,
  TPTmName2 VARCHAR(50),
  TPTmDays SMALLINT DEFAULT 30
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TCustomer (
  TCusCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TCusName VARCHAR(100) NOT NULL,
  TCusName2 VARCHAR(100),
  TCusTaxID VARCHAR(13),
  TCusAddress TEXT,
  TCusTPrvCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TProvince (TPrvCode),
  TCusTCtyCode VARCHAR(2) COLLATE NOCASE REFERENCES QZ7TCountry (TCtyCode),
  TCusPhone VARCHAR(30) DEFAULT 'N/A',
  TCusEmail VARCHAR(100) DEFAULT 'N/A',
  TCusCreditLimit CURRENCY DEFAULT 0,
  TCusTPTmCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TPaymentTerm (TPTmCode),
  TCusTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TCusTEmpCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TEmployee (TEmpCode),
  TCusActive BOOLEAN DEFAULT 1,
  TCusCreated DATETIME
))")},
        {SampleCopy::Both,
         QStringLiteral("CREATE INDEX IX_QZ7TCustomer_TCusName ON QZ7TCustomer (TCusName)")},
        {SampleCopy::Both,
         QStringLiteral(
             "CREATE UNIQUE INDEX UX_QZ7TCustomer_TCusTaxID ON QZ7TCustomer (TCusTaxID)")},
        // A table of the installation's own: the delivered release does not have it.
        {SampleCopy::InUse, QStringLiteral(R"(CREATE TABLE QZ7TCustomerContact (
  TCCtTCusCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TCustomer (TCusCode),
  TCCtLn SMALLINT NOT NULL,
  TCCtName VARCHAR(100) NOT NULL,
  TCCtPhone VARCHAR(30) DEFAULT 'N/A',
  TCCtEmail VARCHAR(100) DEFAULT 'N/A',
  TCCtPrimary BOOLEAN DEFAULT 0,
  PRIMARY KEY (TCCtTCusCode, TCCtLn)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TSupplier (
  TSupCode VARCHAR(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TSupName VARCHAR(100) NOT NULL,
  TSupName2 VARCHAR(100),
  TSupTaxID VARCHAR(13),
  TSupAddress TEXT,
  TSupTPrvCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TProvince (TPrvCode),
  TSupTCtyCode VARCHAR(2) COLLATE NOCASE REFERENCES QZ7TCountry (TCtyCode),
  TSupPhone VARCHAR(30) DEFAULT 'N/A',
  TSupContact VARCHAR(100) DEFAULT 'N/A',
  TSupTPTmCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TPaymentTerm (TPTmCode),
  TSupTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TSupTAccCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TAccount (TAccCode),
  TSupActive BOOLEAN DEFAULT 1,
  TSupCreated DATETIME
))")},
        {SampleCopy::Both,
         QStringLiteral("CREATE INDEX IX_QZ7TSupplier_TSupName ON QZ7TSupplier (TSupName)")},
        // New in the delivered release.
        {SampleCopy::Delivered, QStringLiteral(R"(CREATE TABLE QZ7TWithholdingTax (
  TWHTCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TWHTName VARCHAR(100) NOT NULL,
  TWHTName2 VARCHAR(100),
  TWHTRate DOUBLE NOT NULL DEFAULT 0,
  TWHTTAccCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TAccount (TAccCode),
  TWHTActive BOOLEAN DEFAULT 1
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPriceList (
  TPrLCode VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  TPrLName VARCHAR(100) NOT NULL,
  TPrLName2 VARCHAR(100),
  TPrLTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TPrLStart DATETIME,
  TPrLEnd DATETIME
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPriceListLine (
  TPLLTPrLCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TPriceList (TPrLCode),
  TPLLTItmCode VARCHAR(20) COLLATE NOCASE NOT NULL,
  TPLLTUntCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TPLLPrice CURRENCY NOT NULL,
  TPLLMinQty DOUBLE DEFAULT 1,
  PRIMARY KEY (TPLLTPrLCode, TPLLTItmCode, TPLLTUntCode),
  FOREIGN KEY (TPLLTItmCode, TPLLTUntCode) REFERENCES QZ7TItemUnit (TIUnTItmCode, TIUnTUntCode)
))")},
    };
    // A price line refers to the pair of item and unit in QZ7TItemUnit, not to the item and the
    // unit separately. A price per BOX for WTR-600 is accepted only because that item has a BOX
    // row there. TPLLMinQty is not part of the key, so one price list holds a single price for an
    // item in a given unit; two quantity steps for the same pair would collide.
    return statements;
}

// Sales and purchasing documents with their lines, receipts and payments.
const std::vector<Statement>& documentTables() {
    // A document has an integer key for references and a separate unique number for people. In
    // SQLite an INTEGER PRIMARY KEY is the row id itself, so an insert that leaves it out is given
    // a number, while the sample rows set it so that lines can refer to it. The branch is
    // referenced by company and code because code 00000 exists in both sample companies.
    static const std::vector<Statement> statements{
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TSalesOrder (
  TSOrID INTEGER NOT NULL PRIMARY KEY,
  TSOrDocNo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
  TSOrTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TSOrTBraCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TSOrDate DATETIME NOT NULL,
  TSOrTCusCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TCustomer (TCusCode),
  TSOrTEmpCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TEmployee (TEmpCode),
  TSOrTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TSOrTPrLCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TPriceList (TPrLCode),
  TSOrStatus VARCHAR(10) DEFAULT 'OPEN',
  TSOrTotal CURRENCY DEFAULT 0,
  TSOrNote TEXT,
  FOREIGN KEY (TSOrTComCode, TSOrTBraCode) REFERENCES QZ7TBranch (TBraTComCode, TBraCode)
))")},
        {SampleCopy::Both,
         QStringLiteral(
             "CREATE INDEX IX_QZ7TSalesOrder_TSOrTCusCode ON QZ7TSalesOrder (TSOrTCusCode)")},
        {SampleCopy::Both,
         QStringLiteral("CREATE INDEX IX_QZ7TSalesOrder_TSOrDate ON QZ7TSalesOrder (TSOrDate)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TSalesOrderLine (
  TSOLTSOrID INTEGER NOT NULL REFERENCES QZ7TSalesOrder (TSOrID),
  TSOLLn SMALLINT NOT NULL,
  TSOLTItmCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TItem (TItmCode),
  TSOLTUntCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TUnit (TUntCode),
  TSOLTWhsCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TWarehouse (TWhsCode),
  TSOLQty DOUBLE NOT NULL DEFAULT 1,
  TSOLPrice CURRENCY DEFAULT 0,
  TSOLDiscount DOUBLE DEFAULT 0,
  PRIMARY KEY (TSOLTSOrID, TSOLLn)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TInvoice (
  TInvID INTEGER NOT NULL PRIMARY KEY,
  TInvDocNo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
  TInvTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TInvTBraCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TInvDate DATETIME NOT NULL,
  TInvDueDate DATETIME,
  TInvTCusCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TCustomer (TCusCode),
  TInvTSOrID INTEGER REFERENCES QZ7TSalesOrder (TSOrID),
  TInvTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TInvExRate DECIMAL(19,6) DEFAULT 1,
  TInvAmount CURRENCY DEFAULT 0,
  TInvVat CURRENCY DEFAULT 0,
  TInvPaid BOOLEAN DEFAULT 0,
  TInvTJnlID INTEGER REFERENCES QZ7TJournal (TJnlID),
  FOREIGN KEY (TInvTComCode, TInvTBraCode) REFERENCES QZ7TBranch (TBraTComCode, TBraCode)
))")},
        {SampleCopy::Both,
         QStringLiteral(
             "CREATE INDEX IX_QZ7TInvoice_TInvTCusCode ON QZ7TInvoice (TInvTCusCode, TInvDate)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TInvoiceLine (
  TIvLTInvID INTEGER NOT NULL REFERENCES QZ7TInvoice (TInvID),
  TIvLLn SMALLINT NOT NULL,
  TIvLTItmCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TItem (TItmCode),
  TIvLQty DOUBLE NOT NULL DEFAULT 1,
  TIvLPrice CURRENCY DEFAULT 0,
  TIvLAmount CURRENCY DEFAULT 0,
  TIvLTSOrID INTEGER,
  TIvLTSOLLn SMALLINT,
  PRIMARY KEY (TIvLTInvID, TIvLLn),
  FOREIGN KEY (TIvLTSOrID, TIvLTSOLLn) REFERENCES QZ7TSalesOrderLine (TSOLTSOrID, TSOLLn)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPurchaseOrder (
  TPOrID INTEGER NOT NULL PRIMARY KEY,
  TPOrDocNo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
  TPOrTComCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TPOrTBraCode VARCHAR(10) COLLATE NOCASE NOT NULL,
  TPOrDate DATETIME NOT NULL,
  TPOrTSupCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TSupplier (TSupCode),
  TPOrTCurCode VARCHAR(3) COLLATE NOCASE REFERENCES QZ7TCurrency (TCurCode),
  TPOrApproved BOOLEAN DEFAULT 0,
  TPOrApprovedBy VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TEmployee (TEmpCode),
  TPOrApprovedDate DATETIME,
  TPOrTotal CURRENCY DEFAULT 0,
  TPOrNote TEXT,
  FOREIGN KEY (TPOrTComCode, TPOrTBraCode) REFERENCES QZ7TBranch (TBraTComCode, TBraCode)
))")},
        {SampleCopy::Both,
         QStringLiteral(
             "CREATE INDEX IX_QZ7TPurchaseOrder_TPOrTSupCode ON QZ7TPurchaseOrder (TPOrTSupCode)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPurchaseOrderLine (
  TPOLTPOrID INTEGER NOT NULL REFERENCES QZ7TPurchaseOrder (TPOrID),
  TPOLLn SMALLINT NOT NULL,
  TPOLTItmCode VARCHAR(20) COLLATE NOCASE NOT NULL REFERENCES QZ7TItem (TItmCode),
  TPOLTUntCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TUnit (TUntCode),
  TPOLQty DOUBLE NOT NULL DEFAULT 1,
  TPOLPrice CURRENCY DEFAULT 0,
  TPOLTPrjCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TProject (TPrjCode),
  PRIMARY KEY (TPOLTPOrID, TPOLLn)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TGoodsReceipt (
  TGRcID INTEGER NOT NULL PRIMARY KEY,
  TGRcDocNo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
  TGRcTPOrID INTEGER REFERENCES QZ7TPurchaseOrder (TPOrID),
  TGRcDate DATETIME NOT NULL,
  TGRcTWhsCode VARCHAR(10) COLLATE NOCASE NOT NULL REFERENCES QZ7TWarehouse (TWhsCode),
  TGRcTEmpCode VARCHAR(10) COLLATE NOCASE REFERENCES QZ7TEmployee (TEmpCode),
  TGRcNote TEXT
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TGoodsReceiptLine (
  TGRLTGRcID INTEGER NOT NULL REFERENCES QZ7TGoodsReceipt (TGRcID),
  TGRLLn SMALLINT NOT NULL,
  TGRLTPOrID INTEGER NOT NULL,
  TGRLTPOLLn SMALLINT NOT NULL,
  TGRLQty DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (TGRLTGRcID, TGRLLn),
  FOREIGN KEY (TGRLTPOrID, TGRLTPOLLn) REFERENCES QZ7TPurchaseOrderLine (TPOLTPOrID, TPOLLn)
))")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE TABLE QZ7TPayment (
  TPayID INTEGER NOT NULL PRIMARY KEY,
  TPayDocNo VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
  TPayDate DATETIME NOT NULL,
  TPayTCusCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TCustomer (TCusCode),
  TPayTSupCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TSupplier (TSupCode),
  TPayTInvID INTEGER REFERENCES QZ7TInvoice (TInvID),
  TPayTBnkCode VARCHAR(20) COLLATE NOCASE REFERENCES QZ7TBankAccount (TBnkCode),
  TPayAmount CURRENCY NOT NULL DEFAULT 0,
  TPayMethod VARCHAR(10) DEFAULT 'CASH',
  TPayTJnlID INTEGER REFERENCES QZ7TJournal (TJnlID),
  TPayNote TEXT
))")},
    };
    // Optional links are nullable. An invoice line points at an order line with two columns, and
    // SQLite skips the check as soon as one of them is NULL, so a line without an order is
    // accepted. A goods receipt line is stricter: both columns are NOT NULL, so it must name the
    // purchase order line it fulfils, even though the receipt's own TGRcTPOrID may stay empty. A
    // payment can name a customer or a supplier, and the invoice is optional too.
    return statements;
}

// Views; the sales and ledger views read other views.
const std::vector<Statement>& sampleViews() {
    // Listed so that a view follows the views it reads. Sales amounts pass through three levels:
    // totals per order, orders with their customer, then sums per customer. Order 1 gives 50 * 590
    // * (100 - 0) / 100 = 29500 plus 3000 * 7 = 21000, so 50500, the same as its TSOrTotal. The
    // discount is a percentage: 10 would leave 90 / 100 of the line. The LEFT JOIN keeps an order
    // without lines in the summary, with a NULL amount.
    static const std::vector<Statement> statements{
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VSalesOrderTotal AS
SELECT TSOLTSOrID AS VSOTTSOrID, COUNT(*) AS VSOTLines,
  SUM(TSOLQty * TSOLPrice * (100 - TSOLDiscount) / 100) AS VSOTAmount
FROM QZ7TSalesOrderLine
GROUP BY TSOLTSOrID)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VSalesOrderSummary AS
SELECT QZ7TSalesOrder.TSOrID AS TSOrID, QZ7TSalesOrder.TSOrDocNo AS TSOrDocNo, QZ7TSalesOrder.TSOrDate AS TSOrDate,
  QZ7TCustomer.TCusCode AS TCusCode, QZ7TCustomer.TCusName AS TCusName,
  QZ7VSalesOrderTotal.VSOTLines AS VSOTLines, QZ7VSalesOrderTotal.VSOTAmount AS VSOTAmount
FROM (QZ7TSalesOrder INNER JOIN QZ7TCustomer ON QZ7TCustomer.TCusCode = QZ7TSalesOrder.TSOrTCusCode)
  LEFT JOIN QZ7VSalesOrderTotal ON QZ7VSalesOrderTotal.VSOTTSOrID = QZ7TSalesOrder.TSOrID)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VCustomerSales AS
SELECT TCusCode AS VCSlTCusCode, TCusName AS VCSlTCusName, COUNT(*) AS VCSlOrders, SUM(VSOTAmount) AS VCSlAmount
FROM QZ7VSalesOrderSummary
GROUP BY TCusCode, TCusName)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VAccountBalance AS
SELECT QZ7TJournalLine.TJLnTAccCode AS VAcBTAccCode, SUM(QZ7TJournalLine.TJLnDebit) AS VAcBDebit,
  SUM(QZ7TJournalLine.TJLnCredit) AS VAcBCredit
FROM QZ7TJournalLine INNER JOIN QZ7TJournal ON QZ7TJournal.TJnlID = QZ7TJournalLine.TJLnTJnlID
WHERE QZ7TJournal.TJnlPosted = 1
GROUP BY QZ7TJournalLine.TJLnTAccCode)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VTrialBalance AS
SELECT QZ7TAccount.TAccCode AS TAccCode, QZ7TAccount.TAccName AS TAccName, QZ7TAccount.TAccType AS TAccType,
  QZ7VAccountBalance.VAcBDebit AS VTrBDebit, QZ7VAccountBalance.VAcBCredit AS VTrBCredit,
  QZ7VAccountBalance.VAcBDebit - QZ7VAccountBalance.VAcBCredit AS VTrBBalance
FROM QZ7TAccount INNER JOIN QZ7VAccountBalance ON QZ7VAccountBalance.VAcBTAccCode = QZ7TAccount.TAccCode)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VItemStock AS
SELECT QZ7TItem.TItmCode AS TItmCode, QZ7TItem.TItmName AS TItmName, QZ7TWarehouse.TWhsCode AS TWhsCode,
  QZ7TWarehouse.TWhsName AS TWhsName, QZ7TStockBalance.TStBQty AS TStBQty
FROM (QZ7TStockBalance INNER JOIN QZ7TItem ON QZ7TItem.TItmCode = QZ7TStockBalance.TStBTItmCode)
  INNER JOIN QZ7TWarehouse ON QZ7TWarehouse.TWhsCode = QZ7TStockBalance.TStBTWhsCode)")},
        {SampleCopy::Both, QStringLiteral(R"(CREATE VIEW QZ7VPurchaseOpen AS
SELECT QZ7TPurchaseOrderLine.TPOLTPOrID AS TPOLTPOrID, QZ7TPurchaseOrderLine.TPOLLn AS TPOLLn,
  QZ7TPurchaseOrderLine.TPOLTItmCode AS TPOLTItmCode, QZ7TPurchaseOrderLine.TPOLQty AS TPOLQty,
  COALESCE(SUM(QZ7TGoodsReceiptLine.TGRLQty), 0) AS VPOpReceived
FROM QZ7TPurchaseOrderLine LEFT JOIN QZ7TGoodsReceiptLine
  ON QZ7TGoodsReceiptLine.TGRLTPOrID = QZ7TPurchaseOrderLine.TPOLTPOrID
  AND QZ7TGoodsReceiptLine.TGRLTPOLLn = QZ7TPurchaseOrderLine.TPOLLn
GROUP BY QZ7TPurchaseOrderLine.TPOLTPOrID, QZ7TPurchaseOrderLine.TPOLLn, QZ7TPurchaseOrderLine.TPOLTItmCode,
  QZ7TPurchaseOrderLine.TPOLQty
HAVING QZ7TPurchaseOrderLine.TPOLQty > COALESCE(SUM(QZ7TGoodsReceiptLine.TGRLQty), 0))")},
    };
    return statements;
}

// A 1x1 PNG, for the picture columns.
QVariant samplePicture() {
    // fromHex joins two digits to a byte and skips characters that are not hex digits without
    // reporting them, so a slip in the text shows up as a broken picture and not as an error. The
    // result is a QByteArray inside the QVariant, that is binary data and not text, as the BLOB
    // columns expect. Company SIAM, employee E001 and item A4-80 carry it; the other rows have
    // Null there, which covers both cases.
    return QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
        "1f15c4890000000d49444154789c63f8cfc0f01f0005000201a0b7a0f10000000049454e44ae426082");
}

// Each entry gives a table, its column names in one string separated by spaces, and rows whose
// values follow that column order, so a new column needs a value at the same position in each row.
// Tables stand with parents first: currencies before rates and countries, companies before
// branches, fiscal years before periods. The periods are the ones the journals need, SIAM 2024
// numbers 1 and 2 among them. Dates are texts of year, month, day and time, which sort in time
// order when compared as text.
std::vector<SampleRows> referenceRows() {
    return {
        {QStringLiteral("QZ7TCurrency"),
         columnList("TCurCode TCurName TCurName2 TCurSymbol TCurDecimals"),
         {{"THB", "Thai Baht", "บาท", "฿", 2},
          {"USD", "US Dollar", "ดอลลาร์สหรัฐ", "$", 2},
          {"JPY", "Japanese Yen", "เยน", "¥", 0},
          {"EUR", "Euro", "ยูโร", "€", 2}}},
        {QStringLiteral("QZ7TExchangeRate"),
         columnList("TExRTCurCode TExRDate TExRRate"),
         {{"USD", "2024-01-02 00:00:00", 35.62},
          {"USD", "2024-02-01 00:00:00", 35.91},
          {"JPY", "2024-01-02 00:00:00", 0.2412},
          {"EUR", "2024-01-02 00:00:00", 38.95}}},
        {QStringLiteral("QZ7TCountry"),
         columnList("TCtyCode TCtyName TCtyName2 TCtyTCurCode"),
         {{"TH", "Thailand", "ประเทศไทย", "THB"},
          {"US", "United States", "สหรัฐอเมริกา", "USD"},
          {"JP", "Japan", "ญี่ปุ่น", "JPY"}}},
        {QStringLiteral("QZ7TProvince"),
         columnList("TPrvCode TPrvTCtyCode TPrvName TPrvName2"),
         {{"BKK", "TH", "Bangkok", "กรุงเทพมหานคร"},
          {"CNX", "TH", "Chiang Mai", "เชียงใหม่"},
          {"CBI", "TH", "Chon Buri", "ชลบุรี"},
          {"NMA", "TH", "Nakhon Ratchasima", "นครราชสีมา"}}},
        {QStringLiteral("QZ7TCompany"),
         columnList("TComCode TComName TComName2 TComTaxID TComAddress TComTCtyCode TComTCurCode "
                    "TComLogo TComActive TComCreated"),
         {{"SIAM", "Siam Trading Co., Ltd.", "บริษัท สยามเทรดดิ้ง จำกัด", "0105551234567",
           "99/1 Sukhumvit Road, Khlong Toei, Bangkok 10110", "TH", "THB", samplePicture(), 1,
           "2008-04-01 09:00:00"},
          {"CNXF", "Chiang Mai Foods Co., Ltd.", "บริษัท เชียงใหม่ฟู้ดส์ จำกัด", "0505553000123",
           "45 Huay Kaew Road, Mueang, Chiang Mai 50200", "TH", "THB", Null, 1,
           "2012-07-15 10:30:00"}}},
        {QStringLiteral("QZ7TBranch"),
         columnList(
             "TBraTComCode TBraCode TBraName TBraName2 TBraTPrvCode TBraPhone TBraHeadOffice"),
         {{"SIAM", "00000", "Head Office", "สำนักงานใหญ่", "BKK", "02-261-1234", 1},
          {"SIAM", "00001", "Chon Buri Branch", "สาขาชลบุรี", "CBI", "N/A", 0},
          {"CNXF", "00000", "Head Office", "สำนักงานใหญ่", "CNX", "053-211-555", 1}}},
        {QStringLiteral("QZ7TFiscalYear"),
         columnList("TFYrTComCode TFYrYear TFYrStart TFYrEnd TFYrClosed"),
         {{"SIAM", 2023, "2023-01-01 00:00:00", "2023-12-31 00:00:00", 1},
          {"SIAM", 2024, "2024-01-01 00:00:00", "2024-12-31 00:00:00", 0},
          {"CNXF", 2024, "2024-01-01 00:00:00", "2024-12-31 00:00:00", 0}}},
        {QStringLiteral("QZ7TPeriod"),
         columnList("TPerTComCode TPerTFYrYear TPerNo TPerStart TPerEnd TPerClosed"),
         {{"SIAM", 2023, 12, "2023-12-01 00:00:00", "2023-12-31 00:00:00", 1},
          {"SIAM", 2024, 1, "2024-01-01 00:00:00", "2024-01-31 00:00:00", 1},
          {"SIAM", 2024, 2, "2024-02-01 00:00:00", "2024-02-29 00:00:00", 0},
          {"SIAM", 2024, 3, "2024-03-01 00:00:00", "2024-03-31 00:00:00", 0},
          {"CNXF", 2024, 1, "2024-01-01 00:00:00", "2024-01-31 00:00:00", 0}}},
    };
}

// Rows of a table that refers to itself are ordered too: account 1000 comes before 1100 and 1100
// before 1110, and department SAL before SAL-N. TAccLevel repeats the depth in that tree and has
// to be kept in step by hand. Journal lines use accounts with TAccPostable 1 only, and each
// journal balances: journal 1 debits 54035 against 50500 of sales and 7% VAT, 3535. Journal 3 is
// 300 boxes at 107, so 32100. Columns not named, such as TEmpActive, take their default.
std::vector<SampleRows> organisationRows() {
    return {
        {QStringLiteral("QZ7TAccount"),
         columnList("TAccCode TAccName TAccName2 TAccType TAccParent TAccLevel TAccPostable"),
         {{"1000", "Assets", "สินทรัพย์", 1, Null, 1, 0},
          {"1100", "Cash and Bank", "เงินสดและเงินฝากธนาคาร", 1, "1000", 2, 0},
          {"1110", "Cash on Hand", "เงินสดในมือ", 1, "1100", 3, 1},
          {"1120", "Bank - Current Accounts", "เงินฝากกระแสรายวัน", 1, "1100", 3, 1},
          {"1130", "Accounts Receivable", "ลูกหนี้การค้า", 1, "1000", 2, 1},
          {"1140", "Inventory", "สินค้าคงเหลือ", 1, "1000", 2, 1},
          {"2000", "Liabilities", "หนี้สิน", 2, Null, 1, 0},
          {"2110", "Accounts Payable", "เจ้าหนี้การค้า", 2, "2000", 2, 1},
          {"2140", "Withholding Tax Payable", "ภาษีหัก ณ ที่จ่ายค้างจ่าย", 2, "2000", 2, 1},
          {"2150", "Output VAT", "ภาษีขาย", 2, "2000", 2, 1},
          {"3000", "Equity", "ส่วนของผู้ถือหุ้น", 3, Null, 1, 0},
          {"4000", "Revenue", "รายได้", 4, Null, 1, 0},
          {"4100", "Sales", "รายได้จากการขาย", 4, "4000", 2, 1},
          {"5000", "Expenses", "ค่าใช้จ่าย", 5, Null, 1, 0},
          {"5100", "Cost of Goods Sold", "ต้นทุนขาย", 5, "5000", 2, 1}}},
        {QStringLiteral("QZ7TDepartment"),
         columnList("TDepCode TDepName TDepName2 TDepParent TDepTComCode"),
         {{"ADM", "Administration", "ฝ่ายบริหาร", Null, "SIAM"},
          {"ACC", "Accounting", "ฝ่ายบัญชี", "ADM", "SIAM"},
          {"PUR", "Purchasing", "ฝ่ายจัดซื้อ", "ADM", "SIAM"},
          {"SAL", "Sales", "ฝ่ายขาย", "ADM", "SIAM"},
          {"SAL-N", "Sales North", "ฝ่ายขายภาคเหนือ", "SAL", "SIAM"},
          {"WH", "Warehouse", "คลังสินค้า", "PUR", "SIAM"}}},
        {QStringLiteral("QZ7TEmployee"),
         columnList("TEmpCode TEmpFirstName TEmpLastName TEmpName2 TEmpTDepCode TEmpTComCode "
                    "TEmpTBraCode TEmpHireDate TEmpEmail TEmpSalary TEmpPhoto"),
         {{"E001", "Somchai", "Jaidee", "สมชาย ใจดี", "ADM", "SIAM", "00000", "2008-05-01 00:00:00",
           "somchai@siamtrading.co.th", 85000.0, samplePicture()},
          {"E002", "Malee", "Srisuk", "มาลี ศรีสุข", "ACC", "SIAM", "00000", "2010-03-15 00:00:00",
           "malee@siamtrading.co.th", 52000.0, Null},
          {"E003", "Anan", "Wongsa", "อนันต์ วงศ์ษา", "PUR", "SIAM", "00000", "2013-06-01 00:00:00",
           "anan@siamtrading.co.th", 45000.0, Null},
          {"E004", "Pranee", "Thongdee", "ปราณี ทองดี", "SAL", "SIAM", "00000", "2015-01-05 00:00:00",
           "pranee@siamtrading.co.th", 48000.0, Null},
          {"E005", "Kittisak", "Boonmee", "กิตติศักดิ์ บุญมี", "SAL-N", "SIAM", "00000",
           "2019-09-02 00:00:00", "N/A", 32000.0, Null},
          {"E006", "Wichai", "Saetang", "วิชัย แซ่ตั้ง", "WH", "SIAM", "00001", "2017-11-20 00:00:00",
           "N/A", 21000.0, Null}}},
        {QStringLiteral("QZ7TProject"),
         columnList("TPrjCode TPrjName TPrjName2 TPrjTComCode TPrjTEmpCode TPrjStart TPrjEnd "
                    "TPrjBudget TPrjNote"),
         {{"PRJ-2024-01", "Chon Buri Warehouse Expansion", "ขยายคลังสินค้าชลบุรี", "SIAM", "E003",
           "2024-01-15 00:00:00", "2024-09-30 00:00:00", 2500000.0,
           "Racking and a second loading dock.\nBudget approved by the board on 2023-12-20."},
          {"PRJ-2024-02", "ERP Rollout Chiang Mai", "ติดตั้งระบบ ERP เชียงใหม่", "SIAM", "E001",
           "2024-02-01 00:00:00", Null, 800000.0, Null}}},
        {QStringLiteral("QZ7TJournal"),
         columnList("TJnlID TJnlDocNo TJnlTComCode TJnlTFYrYear TJnlTPerNo TJnlDate TJnlTCurCode "
                    "TJnlDescription TJnlPosted"),
         {{1, "JV2401-0001", "SIAM", 2024, 1, "2024-01-15 00:00:00", "THB",
           "Sales invoice IV2401-0001", 1},
          {2, "JV2401-0002", "SIAM", 2024, 1, "2024-01-25 00:00:00", "THB", "Receipt RC2401-0001",
           1},
          {3, "JV2402-0001", "SIAM", 2024, 2, "2024-02-05 00:00:00", "THB",
           "Goods received GR2401-0001 against PO2401-0001", 0}}},
        {QStringLiteral("QZ7TJournalLine"),
         columnList("TJLnTJnlID TJLnLn TJLnTAccCode TJLnDebit TJLnCredit TJLnMemo TJLnTPrjCode"),
         {{1, 1, "1130", 54035.0, 0.0, "Bangkok Office Mart", Null},
          {1, 2, "4100", 0.0, 50500.0, "Sales", Null},
          {1, 3, "2150", 0.0, 3535.0, "Output VAT 7%", Null},
          {2, 1, "1120", 54035.0, 0.0, "Transfer KBANK", Null},
          {2, 2, "1130", 0.0, 54035.0, "Bangkok Office Mart", Null},
          {3, 1, "1140", 32100.0, 0.0, "Paper A4 300 boxes", "PRJ-2024-01"},
          {3, 2, "2110", 0.0, 32100.0, "N/A", Null}}},
        {QStringLiteral("QZ7TBankAccount"),
         columnList("TBnkCode TBnkName TBnkName2 TBnkAccountNo TBnkTCurCode TBnkTAccCode"),
         {{"KBANK-CA", "Kasikorn Bank - Current", "ธนาคารกสิกรไทย กระแสรายวัน", "012-1-23456-7",
           "THB", "1120"},
          {"BBL-USD", "Bangkok Bank - USD Deposit", "ธนาคารกรุงเทพ เงินฝากดอลลาร์", "101-8-99999-0",
           "USD", "1120"}}},
    };
}

// Needs the accounts of organisationRows for the item groups and the branches of referenceRows for
// the warehouses. Each item has a row in QZ7TItemUnit for its own unit with factor 1; other rows
// say how many of that unit they hold, so a BOX of A4-80 is 5 reams and a BOX of WTR-600 is 12
// bottles. Removing a pair here breaks the price lines that refer to it. WTR-600 has no barcode,
// which exercises the NULL case of the unique column.
std::vector<SampleRows> inventoryRows() {
    return {
        {QStringLiteral("QZ7TUnit"),
         columnList("TUntCode TUntName TUntName2"),
         {{"PCS", "Piece", "ชิ้น"},
          {"BOX", "Box", "กล่อง"},
          {"KG", "Kilogram", "กิโลกรัม"},
          {"REAM", "Ream", "รีม"},
          {"BTL", "Bottle", "ขวด"}}},
        {QStringLiteral("QZ7TItemGroup"),
         columnList("TItGCode TItGName TItGName2 TItGTAccSales TItGTAccStock"),
         {{"OFF", "Office Supplies", "วัสดุสำนักงาน", "4100", "1140"},
          {"FOOD", "Food and Beverage", "อาหารและเครื่องดื่ม", "4100", "1140"},
          {"ELE", "Electronics", "อุปกรณ์อิเล็กทรอนิกส์", "4100", "1140"}}},
        {QStringLiteral("QZ7TItem"),
         columnList("TItmCode TItmName TItmName2 TItmTItGCode TItmTUntCode TItmBarcode TItmCost "
                    "TItmPrice TItmWeight TItmVatable TItmNote TItmPicture"),
         {{"A4-80", "Paper A4 80 gsm", "กระดาษ A4 80 แกรม", "OFF", "REAM", "8850000100012", 95.0,
           120.0, 2.5, 1, "500 sheets a ream, 5 reams a box.", samplePicture()},
          {"PEN-BL", "Ballpoint Pen Blue", "ปากกาลูกลื่น สีน้ำเงิน", "OFF", "PCS", "8850000100029", 4.5,
           7.0, 0.01, 1, Null, Null},
          {"COF-1KG", "Arabica Coffee Beans 1 kg", "เมล็ดกาแฟอาราบิก้า 1 กก.", "FOOD", "KG",
           "8850000200019", 360.0, 450.0, 1.0, 0, "Doi Chaang, medium roast.", Null},
          {"MON-24", "24 inch LED Monitor", "จอมอนิเตอร์ LED 24 นิ้ว", "ELE", "PCS", "4901234567894",
           3900.0, 4590.0, 3.8, 1, Null, Null},
          {"WTR-600", "Drinking Water 600 ml", "น้ำดื่ม 600 มล.", "FOOD", "BTL", Null, 3.2, 5.0, 0.62,
           1, Null, Null}}},
        {QStringLiteral("QZ7TItemUnit"),
         columnList("TIUnTItmCode TIUnTUntCode TIUnFactor"),
         {{"A4-80", "REAM", 1.0},
          {"A4-80", "BOX", 5.0},
          {"PEN-BL", "PCS", 1.0},
          {"PEN-BL", "BOX", 50.0},
          {"COF-1KG", "KG", 1.0},
          {"MON-24", "PCS", 1.0},
          {"WTR-600", "BTL", 1.0},
          {"WTR-600", "BOX", 12.0}}},
        {QStringLiteral("QZ7TWarehouse"),
         columnList("TWhsCode TWhsName TWhsName2 TWhsTComCode TWhsTBraCode TWhsAddress"),
         {{"WH-BKK", "Bangkok Main Warehouse", "คลังสินค้าหลัก กรุงเทพฯ", "SIAM", "00000",
           "12 Bang Na-Trat Road km 5, Bang Na, Bangkok 10260"},
          {"WH-CBI", "Chon Buri Warehouse", "คลังสินค้าชลบุรี", "SIAM", "00001",
           "88 Moo 3, Amata City, Mueang, Chon Buri 20000"}}},
        {QStringLiteral("QZ7TStockBalance"),
         columnList("TStBTWhsCode TStBTItmCode TStBQty TStBUpdated"),
         {{"WH-BKK", "A4-80", 420.0, "2024-02-03 17:05:00"},
          {"WH-BKK", "PEN-BL", 1500.0, "2024-01-31 16:40:00"},
          {"WH-BKK", "MON-24", 35.0, "2024-01-31 16:40:00"},
          {"WH-BKK", "COF-1KG", 48.0, "2024-01-20 11:15:00"},
          {"WH-CBI", "A4-80", 120.0, "2024-02-02 09:30:00"},
          {"WH-CBI", "WTR-600", 960.0, "2024-02-02 09:30:00"}}},
    };
}

// Two entries carry a copy tag, and it must equal the tag of the matching CREATE TABLE in
// partnerTables: contacts exist only in the copy in use, withholding tax only in the delivered
// one. Rows tagged for the wrong copy would be meant for a table that is not there. Customers
// refer to employees, suppliers and taxes to accounts, and price lines to item units, so this
// group comes after organisationRows and inventoryRows. Payment terms lead because customers and
// suppliers both use them.
std::vector<SampleRows> partnerRows() {
    return {
        {QStringLiteral("QZ7TPaymentTerm"),
         columnList("TPTmCode TPTmName TPTmName2 TPTmDays"),
         {{"CASH", "Cash", "เงินสด", 0},
          {"N30", "Net 30 days", "เครดิต 30 วัน", 30},
          {"N60", "Net 60 days", "เครดิต 60 วัน", 60}}},
        {QStringLiteral("QZ7TCustomer"),
         columnList("TCusCode TCusName TCusName2 TCusTaxID TCusAddress TCusTPrvCode TCusTCtyCode "
                    "TCusPhone TCusEmail TCusCreditLimit TCusTPTmCode TCusTCurCode TCusTEmpCode "
                    "TCusCreated"),
         {{"C0001", "Bangkok Office Mart Co., Ltd.", "บริษัท บางกอก ออฟฟิศ มาร์ท จำกัด", "0105548012345",
           "250 Rama IV Road, Pathum Wan, Bangkok 10330", "BKK", "TH", "02-555-0101",
           "purchasing@bkkofficemart.co.th", 500000.0, "N30", "THB", "E004", "2015-03-10 10:00:00"},
          {"C0002", "Lanna Coffee House", "ร้านลานนา คอฟฟี่ เฮาส์", Null,
           "7 Nimmanhaemin Soi 9, Chiang Mai 50200", "CNX", "TH", "N/A", "N/A", 100000.0, "CASH",
           "THB", "E005", "2019-10-01 14:20:00"},
          {"C0003", "Pacific Electronics Inc.", "แปซิฟิค อิเล็กทรอนิกส์", "941234567",
           "1200 Mission College Blvd, Santa Clara, CA 95054", Null, "US", "+1-408-555-0199",
           "orders@pacific-elec.com", 2000000.0, "N60", "USD", "E004", "2021-06-18 08:45:00"},
          {"C0004", "Korat Stationery Ltd., Part.", "ห้างหุ้นส่วนจำกัด โคราชเครื่องเขียน", "0303545001122",
           "311 Mittraphap Road, Mueang, Nakhon Ratchasima 30000", "NMA", "TH", "044-255-789",
           "N/A", 150000.0, "N30", "THB", "E005", "2022-02-14 09:00:00"}}},
        {QStringLiteral("QZ7TCustomerContact"),
         columnList("TCCtTCusCode TCCtLn TCCtName TCCtPhone TCCtEmail TCCtPrimary"),
         {{"C0001", 1, "Khun Wanna (Purchasing)", "02-555-0102", "wanna@bkkofficemart.co.th", 1},
          {"C0001", 2, "Khun Preecha (Accounts)", "02-555-0110", "N/A", 0}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TSupplier"),
         columnList("TSupCode TSupName TSupName2 TSupTaxID TSupAddress TSupTPrvCode TSupTCtyCode "
                    "TSupPhone TSupContact TSupTPTmCode TSupTCurCode TSupTAccCode TSupCreated"),
         {{"S0001", "Thai Paper Industries PCL", "บริษัท ไทยเปเปอร์ อินดัสตรี้ จำกัด (มหาชน)",
           "0107537000111", "1 Siam Cement Road, Bang Sue, Bangkok 10800", "BKK", "TH",
           "02-586-3333", "Khun Surachai", "N30", "THB", "2110", "2008-06-01 09:00:00"},
          {"S0002", "Doi Chaang Coffee Co., Ltd.", "บริษัท ดอยช้าง คอฟฟี่ จำกัด", "0505549002233",
           "99 Moo 14, Wawi, Mae Suai, Chiang Rai 57180", "CNX", "TH", "053-789-000", "N/A", "CASH",
           "THB", "2110", "2016-03-03 13:00:00"},
          {"S0003", "Osaka Display Co., Ltd.", "โอซาก้า ดิสเพลย์", Null,
           "2-4-1 Umeda, Kita-ku, Osaka 530-0001", Null, "JP", "+81-6-6345-0000", "Mr. Tanaka",
           "N60", "JPY", "2110", "2020-11-11 11:00:00"}}},
        {QStringLiteral("QZ7TWithholdingTax"),
         columnList("TWHTCode TWHTName TWHTName2 TWHTRate TWHTTAccCode"),
         {{"WHT1", "Transport 1%", "ค่าขนส่ง 1%", 1.0, "2140"},
          {"WHT3", "Services 3%", "ค่าบริการ 3%", 3.0, "2140"},
          {"WHT5", "Rent 5%", "ค่าเช่า 5%", 5.0, "2140"}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TPriceList"),
         columnList("TPrLCode TPrLName TPrLName2 TPrLTCurCode TPrLStart TPrLEnd"),
         {{"STD", "Standard Price", "ราคามาตรฐาน", "THB", "2024-01-01 00:00:00", Null},
          {"WHS", "Wholesale 2024", "ราคาขายส่ง 2024", "THB", "2024-01-01 00:00:00",
           "2024-12-31 00:00:00"},
          {"EXP", "Export", "ราคาส่งออก", "USD", "2024-01-01 00:00:00", Null}}},
        {QStringLiteral("QZ7TPriceListLine"),
         columnList("TPLLTPrLCode TPLLTItmCode TPLLTUntCode TPLLPrice TPLLMinQty"),
         {{"STD", "A4-80", "REAM", 120.0, 1.0},
          {"STD", "A4-80", "BOX", 590.0, 1.0},
          {"STD", "PEN-BL", "PCS", 7.0, 1.0},
          {"STD", "MON-24", "PCS", 4590.0, 1.0},
          {"WHS", "A4-80", "BOX", 560.0, 10.0},
          {"WHS", "WTR-600", "BOX", 55.0, 20.0},
          {"EXP", "MON-24", "PCS", 129.0, 10.0}}},
    };
}

// The figures tie in with the other groups, so change them together. Invoice 1 is 50500 plus 3535
// VAT, which is the 54035 of payment 1 and of journals 1 and 2. Invoice 2 bills 25 of the 50
// monitors on order 2, 25 * 129 = 3225, and has no journal yet. Due dates follow the customer's
// payment term: 15 January plus 30 days is 14 February, and 31 January plus 60 days is 31 March in
// the leap year 2024.
std::vector<SampleRows> salesRows() {
    return {
        {QStringLiteral("QZ7TSalesOrder"),
         columnList("TSOrID TSOrDocNo TSOrTComCode TSOrTBraCode TSOrDate TSOrTCusCode TSOrTEmpCode "
                    "TSOrTCurCode TSOrTPrLCode TSOrStatus TSOrTotal TSOrNote"),
         {{1, "SO2401-0001", "SIAM", "00000", "2024-01-10 00:00:00", "C0001", "E004", "THB", "STD",
           "CLOSED", 50500.0, Null},
          {2, "SO2401-0002", "SIAM", "00000", "2024-01-18 00:00:00", "C0003", "E004", "USD", "EXP",
           "OPEN", 6450.0, "Ship via Laem Chabang, FOB.\nPartial delivery accepted."},
          {3, "SO2402-0001", "SIAM", "00001", "2024-02-02 00:00:00", "C0004", "E005", "THB", "WHS",
           "OPEN", 16700.0, Null}}},
        {QStringLiteral("QZ7TSalesOrderLine"),
         columnList("TSOLTSOrID TSOLLn TSOLTItmCode TSOLTUntCode TSOLTWhsCode TSOLQty TSOLPrice "
                    "TSOLDiscount"),
         {{1, 1, "A4-80", "BOX", "WH-BKK", 50.0, 590.0, 0.0},
          {1, 2, "PEN-BL", "PCS", "WH-BKK", 3000.0, 7.0, 0.0},
          {2, 1, "MON-24", "PCS", "WH-BKK", 50.0, 129.0, 0.0},
          {3, 1, "WTR-600", "BOX", "WH-CBI", 100.0, 55.0, 0.0},
          {3, 2, "A4-80", "BOX", "WH-CBI", 20.0, 560.0, 0.0}}},
        {QStringLiteral("QZ7TInvoice"),
         columnList("TInvID TInvDocNo TInvTComCode TInvTBraCode TInvDate TInvDueDate TInvTCusCode "
                    "TInvTSOrID TInvTCurCode TInvExRate TInvAmount TInvVat TInvPaid TInvTJnlID"),
         {{1, "IV2401-0001", "SIAM", "00000", "2024-01-15 00:00:00", "2024-02-14 00:00:00", "C0001",
           1, "THB", 1.0, 50500.0, 3535.0, 1, 1},
          {2, "IV2401-0002", "SIAM", "00000", "2024-01-31 00:00:00", "2024-03-31 00:00:00", "C0003",
           2, "USD", 35.91, 3225.0, 0.0, 0, Null}}},
        {QStringLiteral("QZ7TInvoiceLine"),
         columnList(
             "TIvLTInvID TIvLLn TIvLTItmCode TIvLQty TIvLPrice TIvLAmount TIvLTSOrID TIvLTSOLLn"),
         {{1, 1, "A4-80", 50.0, 590.0, 29500.0, 1, 1},
          {1, 2, "PEN-BL", 3000.0, 7.0, 21000.0, 1, 2},
          {2, 1, "MON-24", 25.0, 129.0, 3225.0, 2, 1}}},
        {QStringLiteral("QZ7TPayment"),
         columnList("TPayID TPayDocNo TPayDate TPayTCusCode TPayTSupCode TPayTInvID TPayTBnkCode "
                    "TPayAmount TPayMethod TPayTJnlID TPayNote"),
         {{1, "RC2401-0001", "2024-01-25 00:00:00", "C0001", Null, 1, "KBANK-CA", 54035.0,
           "TRANSFER", 2, "Paid in full"},
          {2, "PV2402-0001", "2024-02-20 00:00:00", Null, "S0001", Null, "KBANK-CA", 20000.0,
           "CHEQUE", Null, "Part payment of PO2401-0001, cheque 0012345"}}},
    };
}

std::vector<SampleRows> purchaseRows() {
    return {
        // Orders 2 and 3 wait for approval: the work of the sample alert task.
        {QStringLiteral("QZ7TPurchaseOrder"),
         columnList("TPOrID TPOrDocNo TPOrTComCode TPOrTBraCode TPOrDate TPOrTSupCode TPOrTCurCode "
                    "TPOrApproved TPOrApprovedBy TPOrApprovedDate TPOrTotal TPOrNote"),
         {{1, "PO2401-0001", "SIAM", "00000", "2024-01-20 00:00:00", "S0001", "THB", 1, "E001",
           "2024-01-21 10:30:00", 42800.0, "Deliver to Bangkok main warehouse, dock 2."},
          {2, "PO2402-0001", "SIAM", "00001", "2024-02-06 00:00:00", "S0002", "THB", 0, Null, Null,
           18000.0, "Waiting for approval"},
          {3, "PO2402-0002", "SIAM", "00000", "2024-02-08 00:00:00", "S0003", "JPY", 0, Null, Null,
           1650000.0, Null}}},
        {QStringLiteral("QZ7TPurchaseOrderLine"),
         columnList("TPOLTPOrID TPOLLn TPOLTItmCode TPOLTUntCode TPOLQty TPOLPrice TPOLTPrjCode"),
         {{1, 1, "A4-80", "BOX", 400.0, 107.0, "PRJ-2024-01"},
          {2, 1, "COF-1KG", "KG", 50.0, 360.0, Null},
          {3, 1, "MON-24", "PCS", 100.0, 16500.0, "PRJ-2024-02"}}},
        {QStringLiteral("QZ7TGoodsReceipt"),
         columnList("TGRcID TGRcDocNo TGRcTPOrID TGRcDate TGRcTWhsCode TGRcTEmpCode TGRcNote"),
         {{1, "GR2401-0001", 1, "2024-01-27 00:00:00", "WH-BKK", "E006",
           "First delivery, 300 of 400 boxes."},
          {2, "GR2402-0001", 1, "2024-02-03 00:00:00", "WH-BKK", "E006", Null}}},
        {QStringLiteral("QZ7TGoodsReceiptLine"),
         columnList("TGRLTGRcID TGRLLn TGRLTPOrID TGRLTPOLLn TGRLQty"),
         {{1, 1, 1, 1, 300.0}, {2, 1, 1, 1, 60.0}}},
    };
}

// Runs one list from first to last, leaving out the entries for the other copy. It keeps the order
// because an index or an added column needs its table to exist already. There is no transaction
// and no error handling here: if execute throws, the rest of the list is not run and what was
// created before stays unless the caller rolls it back.
void runStatements(db::Connection& store, const std::vector<Statement>& statements,
                   bool delivered) {
    // With delivered true the ALTER TABLE for TItmShelfLife runs and the contact table is passed
    // over; with false it is the other way round. Entries tagged Both run in either case.
    for (const Statement& statement : statements)
        if (belongsToCopy(statement.copy, delivered)) store.execute(statement.sql);
}

}  // namespace

// Expects a store without these tables and views: the CREATE statements have no IF NOT EXISTS, so
// a second call on the same store fails. The delivered flag must be the same for the schema and
// for the rows, which is why it is passed on to both loops; otherwise rows could be sent to a
// table or column that was never created. No transaction is opened here, so a caller that wants
// all or nothing has to provide one.
void addSampleBusinessTables(db::Connection& store, bool delivered) {
    // The documents are created before the tables they refer to and the views before the views
    // they read (SQLite allows both), so the catalogue lists them out of creation order the way a
    // grown ERP database does, and a publish has real ordering work to do.
    std::vector<Statement> reversed = sampleViews();
    // Works on a copy, as sampleViews returns a const list shared by later calls. Reversal puts
    // readers first: QZ7VTrialBalance is created before QZ7VAccountBalance, and
    // QZ7VSalesOrderTotal comes last. SQLite looks up the names inside a view when the view is
    // used, so nothing has to be there yet. A query on one of these views would fail until the
    // loop below has finished.
    std::reverse(reversed.begin(), reversed.end());
    // The braced list in the loop needs elements of one type. The address of reversed itself would
    // be a pointer to a non-const vector, unlike the pointers from the other functions, and the
    // type of the list could not be deduced; this const reference makes them equal.
    const std::vector<Statement>& views = reversed;
    // Only the groups are in reverse order; within the five table lists the statements still run
    // as written, so an index keeps following its table. QZ7TInvoice, for example, is created
    // while QZ7TBranch is still missing, because SQLite checks the parent of a foreign key when
    // rows change and not when the table is made. Pointers are used so that the lists are not
    // copied.
    for (const auto* statements : {&views, &documentTables(), &partnerTables(), &inventoryTables(),
                                   &organisationTables(), &referenceTables()})
        runStatements(store, *statements, delivered);
    // Here the order is the natural one, since an insert can be checked against its parents:
    // accounts and branches before items and warehouses, employees and item units before partners
    // and prices, and partners before documents. Purchases and sales do not refer to each other,
    // so those two could change places, but neither can move ahead of partnerRows. The row sets
    // are temporaries held by the braced list, which lives until the loop ends, so binding rows by
    // reference is valid.
    for (const auto& rows : {referenceRows(), organisationRows(), inventoryRows(), partnerRows(),
                             purchaseRows(), salesRows()})
        insertSampleRows(store, rows, delivered);
}

}  // namespace qz7::store
