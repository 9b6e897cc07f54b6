/*
 * Fills a sample store with fixed demo rows, in one of two variants that share a common stock and
 * differ in a few entries: the delivered copy and the copy in use. The row functions return
 * groups, each holding a table, its columns, its rows and the copy it belongs to. addSampleData
 * chooses the functions by the kind of store, concat joins their groups in order, and
 * insertSampleRows writes those that fit the wanted copy. Apart from the call to
 * addSampleBusinessTables, the code here only issues INSERT statements, so the tables named in the
 * groups must exist before addSampleData runs.
 */
#include "SampleData.h"

#include "SampleBusinessTables.h"
#include "crypto/TextCipher.h"

namespace qz7::store {

namespace {

// Builds the value list of an INSERT with one mark per column, so 3 gives "?, ?, ?". Joining puts
// separators only between marks, and a count of 0 gives an empty string.
QString placeholders(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Table register of the command stores; the delivered copy knows a table the copy in use lacks.
std::vector<SampleRows> registerRows() {
    // All three groups share this list, and the values in a row match it by position alone, so a
    // new column needs a value at the same place in every row. The Thai names are plain char
    // literals that QVariant reads as UTF-8, so the source must stay in that encoding.
    const QStringList columns =
        columnList("TTblAlias TTblName TTblName2 TTblType TTblKeyPrefix TTblSort TTblFlag2");
    // The extra entry of either copy has sort number 9. The two never meet in one store, because
    // insertSampleRows takes one or the other. QZ7TCustomerContact, registered for the copy in
    // use, is also the table that the QFCONTACT form of that copy reads.
    return {
        {QStringLiteral("QZ7TTable"),
         columns,
         {{"QZ7TCurrency", "QZ7TCurrency", "สกุลเงิน", 0, "TCUR", 1, 1},
          {"QZ7TCountry", "QZ7TCountry", "ประเทศ", 0, "TCTY", 2, 1},
          {"QZ7TCompany", "QZ7TCompany", "บริษัท", 0, "TCOM", 3, 1},
          {"QZ7TCustomer", "QZ7TCustomer", "ลูกค้า", 0, "TCUS", 4, 1},
          {"QZ7TSupplier", "QZ7TSupplier", "ผู้จำหน่าย", 0, "TSUP", 5, 1},
          {"QZ7TItem", "QZ7TItem", "สินค้า", 0, "TITM", 6, 1},
          {"QZ7TSalesOrder", "QZ7TSalesOrder", "ใบสั่งขาย", 0, "TSOR", 7, 1},
          {"QZ7TPurchaseOrder", "QZ7TPurchaseOrder", "ใบสั่งซื้อ", 0, "TPOR", 8, 1}}},
        {QStringLiteral("QZ7TTable"),
         columns,
         {{"QZ7TCustomerContact", "QZ7TCustomerContact", "ผู้ติดต่อของลูกค้า", 0, "TCCT", 9, 1}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TTable"),
         columns,
         {{"QZ7TWithholdingTax", "QZ7TWithholdingTax", "ภาษีหัก ณ ที่จ่าย", 0, "TWHT", 9, 1}},
         SampleCopy::Delivered},
    };
}

// Groups come before commands, so the group a command names in TCmdTCmGAlias is already stored
// when the command goes in. The delivered command HREMPLOYEE belongs to HR, a group that only the
// delivered copy has, so carrying that command over to the copy in use needs the group as well.
std::vector<SampleRows> commandRows() {
    const QStringList groupColumns = columnList("TCmGAlias TCmGName TCmGName2 TCmGShell TCmGSort");
    const QStringList commandColumns =
        columnList("TCmdID TCmdAlias TCmdName TCmdName2 TCmdTCmGAlias TCmdForm TCmdSort");
    return {
        {QStringLiteral("QZ7TCommandGroup"),
         groupColumns,
         {{"SAL", "Sales", "ขาย", "QZ7Sales.exe", 2},
          {"PUR", "Purchasing", "จัดซื้อ", "QZ7Purchase.exe", 3},
          {"INV", "Inventory", "คลังสินค้า", "QZ7Inventory.exe", 4},
          {"GL", "General Ledger", "บัญชีแยกประเภท", "QZ7Account.exe", 5}}},
        {QStringLiteral("QZ7TCommandGroup"),
         groupColumns,
         {{"HR", "Human Resources", "บุคคล", "QZ7HR.exe", 6}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TCommand"),
         commandColumns,
         {{1, "PURPOENTRY", "Purchase Order", "ใบสั่งซื้อ", "PUR", "frmPurchaseOrder", 1},
          {2, "PURPOAPPROVE", "Purchase Order Approval", "อนุมัติใบสั่งซื้อ", "PUR",
           "frmPurchaseOrderApprove", 2},
          {3, "PURGRENTRY", "Goods Receipt", "ใบรับสินค้า", "PUR", "frmGoodsReceipt", 3},
          {4, "SALSOENTRY", "Sales Order", "ใบสั่งขาย", "SAL", "frmSalesOrder", 1},
          {5, "SALINVOICE", "Sales Invoice", "ใบแจ้งหนี้/ใบกำกับภาษี", "SAL", "frmInvoice", 2},
          {6, "INVSTOCKCARD", "Stock Card", "บัญชีคุมสินค้า", "INV", "frmStockCard", 1},
          {7, "GLJOURNAL", "Journal Voucher", "บันทึกรายการบัญชี", "GL", "frmJournal", 1}}},
        // Numbers 8 of both copies collide on purpose: a copied command takes a new number.
        {QStringLiteral("QZ7TCommand"),
         commandColumns,
         {{8, "SALCUSTVISIT", "Customer Visit Log", "บันทึกการเยี่ยมลูกค้า", "SAL", "frmCustomerVisit",
           9}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TCommand"),
         commandColumns,
         {{8, "SALSOAPPROVE", "Sales Order Approval", "อนุมัติใบสั่งขาย", "SAL", "frmSalesOrderApprove",
           3},
          {9, "HREMPLOYEE", "Employee Register", "ทะเบียนพนักงาน", "HR", "frmEmployee", 1}},
         SampleCopy::Delivered},
    };
}

// A quick form is spread over three tables tied together by its alias: the form itself, its fields
// and its place in a group. A form that exists in one copy only must have its fields and
// membership marked for that same copy. QFCONTACT, for example, has all three under InUse, and
// QFSUPPLIER all three under Delivered.
std::vector<SampleRows> reportAndFormRows() {
    const QStringList reportColumns =
        columnList("TRptAlias TRptName TRptName2 TRptTCmGAlias TRptFileName TRptSort");
    const QStringList formColumns =
        columnList("TQFmAlias TQFmName TQFmName2 TQFmTableName TQFmKeyField TQFmSQL");
    // Fields can also differ on a form that both copies share: QFCUSTOMER has fields 1 to 4 in
    // both, and the delivered copy adds TCusEmail as number 5.
    const QStringList fieldColumns =
        columnList("TQFFTQFmAlias TQFFFieldName TQFFCaption TQFFCaption2 TQFFSort TQFFRequired");
    const QStringList memberColumns = columnList("TQGMTQFGCode TQGMTQFMAlias TQGMSort");
    return {
        {QStringLiteral("QZ7TReport"),
         reportColumns,
         {{"RPTPOLIST", "Purchase Order List", "รายงานใบสั่งซื้อ", "PUR", "PurchaseOrderList.rpt", 1},
          {"RPTSOLIST", "Sales Order List", "รายงานใบสั่งขาย", "SAL", "SalesOrderList.rpt", 1},
          {"RPTTRIAL", "Trial Balance", "งบทดลอง", "GL", "TrialBalance.rpt", 1}}},
        {QStringLiteral("QZ7TReport"),
         reportColumns,
         {{"RPTSALESREP", "Sales by Representative", "ยอดขายตามพนักงานขาย", "SAL", "SalesByRep.rpt",
           2}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TReport"),
         reportColumns,
         {{"RPTARAGING", "Receivable Aging", "รายงานอายุลูกหนี้", "SAL", "ReceivableAging.rpt", 3}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TQuickForm"),
         formColumns,
         {{"QFCUSTOMER", "Customer", "ลูกค้า", "QZ7TCustomer", "TCusCode",
           "SELECT * FROM QZ7TCustomer"},
          {"QFITEM", "Item", "สินค้า", "QZ7TItem", "TItmCode", "SELECT * FROM QZ7TItem"}}},
        {QStringLiteral("QZ7TQuickForm"),
         formColumns,
         {{"QFCONTACT", "Customer Contact", "ผู้ติดต่อ", "QZ7TCustomerContact", "TCCtTCusCode",
           "SELECT * FROM QZ7TCustomerContact"}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TQuickForm"),
         formColumns,
         {{"QFSUPPLIER", "Supplier", "ผู้จำหน่าย", "QZ7TSupplier", "TSupCode",
           "SELECT * FROM QZ7TSupplier"}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TQuickField"),
         fieldColumns,
         {{"QFCUSTOMER", "TCusCode", "Customer Code", "รหัสลูกค้า", 1, 1},
          {"QFCUSTOMER", "TCusName", "Customer Name", "ชื่อลูกค้า", 2, 1},
          {"QFCUSTOMER", "TCusName2", "Thai Name", "ชื่อภาษาไทย", 3, 0},
          {"QFCUSTOMER", "TCusPhone", "Phone", "โทรศัพท์", 4, 0},
          {"QFITEM", "TItmCode", "Item Code", "รหัสสินค้า", 1, 1},
          {"QFITEM", "TItmName", "Item Name", "ชื่อสินค้า", 2, 1},
          {"QFITEM", "TItmPrice", "Price", "ราคา", 3, 0}}},
        {QStringLiteral("QZ7TQuickField"),
         fieldColumns,
         {{"QFCONTACT", "TCCtName", "Contact Name", "ชื่อผู้ติดต่อ", 1, 1}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TQuickField"),
         fieldColumns,
         {{"QFCUSTOMER", "TCusEmail", "E-mail", "อีเมล", 5, 0},
          {"QFSUPPLIER", "TSupCode", "Supplier Code", "รหัสผู้จำหน่าย", 1, 1},
          {"QFSUPPLIER", "TSupName", "Supplier Name", "ชื่อผู้จำหน่าย", 2, 1}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TQuickGroupMB"),
         memberColumns,
         {{"MASTER", "QFCUSTOMER", 1}, {"MASTER", "QFITEM", 2}}},
        {QStringLiteral("QZ7TQuickGroupMB"),
         memberColumns,
         {{"CRM", "QFCONTACT", 1}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TQuickGroupMB"),
         memberColumns,
         {{"MASTER", "QFSUPPLIER", 3}},
         SampleCopy::Delivered},
    };
}

// Number formats and tools use aliases that do not overlap between the copies: SOX and REMOTE are
// found only in the copy in use, PV, RC and BACKUP only in the delivered one. SOX already has a
// last number of 14, while PV and RC start at 0.
std::vector<SampleRows> codeAndToolRows() {
    const QStringList codeColumns =
        columnList("TCodAlias TCodName TCodName2 TCodPrefix TCodFormat TCodLastNo TCodReset");
    // Tools without a parameter still need an entry in TCtTParameter, hence the Null for CALC and
    // NOTEPAD. Leaving it out would shift the sort number into the parameter column and leave the
    // row one value short of its six columns.
    const QStringList toolColumns =
        columnList("TCtTAlias TCtTName TCtTName2 TCtTFileName TCtTParameter TCtTSort");
    return {
        {QStringLiteral("QZ7TCode"),
         codeColumns,
         {{"GR", "Goods Receipt", "ใบรับสินค้า", "GR", "GRYYMM-####", 2, 2},
          {"IV", "Sales Invoice", "ใบแจ้งหนี้/ใบกำกับภาษี", "IV", "IVYYMM-####", 2, 2},
          {"JV", "Journal Voucher", "สมุดรายวันทั่วไป", "JV", "JVYYMM-####", 3, 2},
          {"PO", "Purchase Order", "ใบสั่งซื้อ", "PO", "POYYMM-####", 2, 2},
          {"SO", "Sales Order", "ใบสั่งขาย", "SO", "SOYYMM-####", 2, 2}}},
        {QStringLiteral("QZ7TCode"),
         codeColumns,
         {{"SOX", "Export Sales Order", "ใบสั่งขายต่างประเทศ", "SX", "SXYY-#####", 14, 1}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TCode"),
         codeColumns,
         {{"PV", "Payment Voucher", "ใบสำคัญจ่าย", "PV", "PVYYMM-####", 0, 2},
          {"RC", "Receipt", "ใบเสร็จรับเงิน", "RC", "RCYYMM-####", 0, 2}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TCustomTool"),
         toolColumns,
         {{"CALC", "Calculator", "เครื่องคิดเลข", "calc.exe", Null, 1},
          {"NOTEPAD", "Notepad", "โน้ตแพด", "notepad.exe", Null, 2}}},
        {QStringLiteral("QZ7TCustomTool"),
         toolColumns,
         {{"REMOTE", "Remote Support", "ขอความช่วยเหลือระยะไกล", "RemoteSupport.exe", "/quiet", 3}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TCustomTool"),
         toolColumns,
         {{"BACKUP", "Database Backup", "สำรองฐานข้อมูล", "QZ7Backup.exe", "/auto", 3}},
         SampleCopy::Delivered},
    };
}

// The four tables form a chain from set to group to format to line, each row naming its parent by
// code, and they are listed parents first. The delivered cash flow statement shows the whole path:
// line CF01/1 belongs to format CF01, that to group CF, and that to set TFRS. Group CF and format
// CF01 are both delivered only, so neither is left pointing at something its copy lacks.
std::vector<SampleRows> accountFormatRows() {
    const QStringList setColumns = columnList("TAFSCode TAFSName TAFSName2");
    const QStringList groupColumns =
        columnList("TAFGCode TAFGTAFSCode TAFGName TAFGName2 TAFGSort");
    const QStringList formatColumns =
        columnList("TACFCode TACFTAFGCode TACFName TACFName2 TACFType TACFSort");
    // A line is identified by its format code together with its line number, since numbering
    // restarts at 1 in each format. The account range includes both ends, so a single account has
    // the same value twice, as 1140 to 1140 for Inventories. Ranges within a format may overlap:
    // 1140 also lies in Current Assets (1100 to 1199) and in Total Assets (1000 to 1999), so the
    // lines are not parts that add up.
    const QStringList lineColumns = columnList(
        "TAFMTACFCode TAFMLn TAFMCaption TAFMCaption2 TAFMAccFrom TAFMAccTo TAFMSign TAFMBold");
    return {
        {QStringLiteral("QZ7TACFormatSet"),
         setColumns,
         {{"TFRS", "Thai Financial Reporting Standards", "มาตรฐานการรายงานทางการเงิน"}}},
        {QStringLiteral("QZ7TACFormatSet"),
         setColumns,
         {{"NPAE", "TFRS for Non-Publicly Accountable Entities",
           "มาตรฐานสำหรับกิจการที่ไม่มีส่วนได้เสียสาธารณะ"}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TACFormatGroup"),
         groupColumns,
         {{"BS", "TFRS", "Statement of Financial Position", "งบแสดงฐานะการเงิน", 1},
          {"PL", "TFRS", "Statement of Comprehensive Income", "งบกำไรขาดทุนเบ็ดเสร็จ", 2}}},
        {QStringLiteral("QZ7TACFormatGroup"),
         groupColumns,
         {{"CF", "TFRS", "Statement of Cash Flows", "งบกระแสเงินสด", 3}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TACFormat"),
         formatColumns,
         {{"BS01", "BS", "Balance Sheet", "งบแสดงฐานะการเงิน", 1, 1},
          {"PL01", "PL", "Income Statement by Function", "งบกำไรขาดทุน (จำแนกตามหน้าที่)", 2, 1}}},
        {QStringLiteral("QZ7TACFormat"),
         formatColumns,
         {{"PL02", "PL", "Income Statement by Branch", "งบกำไรขาดทุนแยกสาขา", 2, 2}},
         SampleCopy::InUse},
        {QStringLiteral("QZ7TACFormat"),
         formatColumns,
         {{"CF01", "CF", "Cash Flow Statement (Indirect)", "งบกระแสเงินสด (วิธีทางอ้อม)", 3, 1}},
         SampleCopy::Delivered},
        {QStringLiteral("QZ7TACFormatMB"),
         lineColumns,
         {{"BS01", 1, "Current Assets", "สินทรัพย์หมุนเวียน", "1100", "1199", 1, 1},
          {"BS01", 2, "Inventories", "สินค้าคงเหลือ", "1140", "1140", 1, 0},
          {"BS01", 3, "Total Assets", "รวมสินทรัพย์", "1000", "1999", 1, 1},
          {"BS01", 4, "Liabilities", "หนี้สิน", "2000", "2999", -1, 1},
          {"PL01", 1, "Revenue", "รายได้", "4000", "4999", -1, 1},
          {"PL01", 2, "Cost of Goods Sold", "ต้นทุนขาย", "5100", "5199", 1, 0},
          {"PL01", 3, "Gross Profit", "กำไรขั้นต้น", "4000", "5199", -1, 1}}},
        {QStringLiteral("QZ7TACFormatMB"),
         lineColumns,
         {{"PL02", 1, "Revenue - Head Office", "รายได้ สำนักงานใหญ่", "4100", "4100", -1, 1},
          {"PL02", 2, "Revenue - Branches", "รายได้ สาขา", "4200", "4299", -1, 1}},
         SampleCopy::InUse},
        // Line 5 of BS01 is new in the delivered copy: its format code exists on both sides.
        {QStringLiteral("QZ7TACFormatMB"),
         lineColumns,
         {{"BS01", 5, "Equity", "ส่วนของผู้ถือหุ้น", "3000", "3999", -1, 1},
          {"CF01", 1, "Profit before Tax", "กำไรก่อนภาษี", "4000", "5999", -1, 1},
          {"CF01", 2, "Change in Receivables", "การเปลี่ยนแปลงลูกหนี้", "1130", "1130", -1, 0}},
         SampleCopy::Delivered},
    };
}

// No group here is marked InUse, so the delivered copy holds everything the other has plus the
// purchase order entry.
std::vector<SampleRows> reportSystemRows() {
    const QStringList columns =
        columnList("TRpSAlias TRpSName TRpSName2 TRpSType TRpSKeyPrefix TRpSSort");
    return {
        {QStringLiteral("QZ7TReportSystem"),
         columns,
         {{"QZ7TCustomer", "QZ7TCustomer", "ลูกค้า", 0, "TCUS", 1},
          {"QZ7TItem", "QZ7TItem", "สินค้า", 0, "TITM", 2},
          {"QZ7TSalesOrder", "QZ7TSalesOrder", "ใบสั่งขาย", 0, "TSOR", 3}}},
        {QStringLiteral("QZ7TReportSystem"),
         columns,
         {{"QZ7TPurchaseOrder", "QZ7TPurchaseOrder", "ใบสั่งซื้อ", 0, "TPOR", 4}},
         SampleCopy::Delivered},
    };
}

// The alerter tasks refer to these rows by number: TALTTDTSID 1 and 2 in alerterTaskRows are the
// first two sources, so renumbering here means changing them there too. The connection strings are
// split across adjacent literals, and the space at the end of the first part keeps "Integrated
// Security" two words.
std::vector<SampleRows> dataSourceRows() {
    return {{QStringLiteral("QZ7TDataSource"),
             columnList("TDTSID TDTSName TDTSName2 TDTSConnection TDTSSort"),
             {{1, "Siam Trading Co., Ltd.", "บริษัท สยามเทรดดิ้ง จำกัด",
               "Provider=SQLOLEDB;Data Source=erpsrv;Initial Catalog=QZ7_SIAM;Integrated "
               "Security=SSPI;",
               1},
              {2, "Chiang Mai Foods Co., Ltd.", "บริษัท เชียงใหม่ฟู้ดส์ จำกัด",
               "Provider=SQLOLEDB;Data Source=erpsrv;Initial Catalog=QZ7_CNXF;Integrated "
               "Security=SSPI;",
               2},
              {3, "Bangkok Parts Supply Ltd., Part.", "ห้างหุ้นส่วนจำกัด บางกอกพาร์ทซัพพลาย",
               "Provider=SQLOLEDB;Data Source=erpsrv;Initial Catalog=QZ7_BKKP;Integrated "
               "Security=SSPI;",
               3}}}};
}

// Task 1 is due at once (last run an hour ago, every minute); task 2 first falls due an hour on.
std::vector<SampleRows> alerterTaskRows(const QString& storePassword, const QDateTime& now) {
    // With now at 10:15:30.250 this gives 10:15:30.000. Task 1 then has a last run of 09:15:30 and
    // an interval of one minute, long past; task 2 has 10:15:30 and sixty minutes, so it falls due
    // at 11:15:30.
    const QDateTime lastRun =
        now.addMSecs(-now.time().msec());  // whole seconds, as the task editor writes
    // User passwords are stored enciphered under the store password, so whatever reads the tasks
    // has to work with that same password. The space that ends each part of the column list is
    // needed, because columnList splits on spaces and would otherwise see two names run together
    // as one.
    return {
        {QStringLiteral("QZ7TAlerterTask"),
         columnList("TALTID TALTTDTSID TALTUserName TALTUserPassword TALTTBraCode TALTEvery "
                    "TALTBottom TALTRight TALTAutohide TALTOnChangeOnly TALTLastRun TALTRunCount"),
         {{1, 1, "somchai", crypto::encipherText(QStringLiteral("Po@2024"), storePassword), "00000",
           1.0, 450, 30, 0.1, 0, lastRun.addSecs(-3600), 0},
          {2, 2, "malee", crypto::encipherText(QStringLiteral("Lanna 99"), storePassword), "", 60.0,
           450, 30, 0.0, 1, lastRun, 0}}}};
}

// Joins the lists while keeping both the order of the parts and the order inside each, which
// insertSampleRows relies on to write parents before children. The parameter is taken by value, so
// moving the groups out empties only this function's own copy.
std::vector<SampleRows> concat(std::vector<std::vector<SampleRows>> parts) {
    std::vector<SampleRows> all;
    for (auto& part : parts)
        for (auto& group : part) all.push_back(std::move(group));
    return all;
}

}  // namespace

// Turns a space-separated list into column names in the order written, which is also the order of
// the values in each row. Empty parts are dropped, so a doubled or trailing space does not produce
// a nameless column.
QStringList columnList(const char* names) {
    return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts);
}

// Both fits either copy. Otherwise the two sides of the comparison must agree: InUse with
// delivered false compares false with false and fits, while InUse with delivered true compares
// false with true and does not.
bool belongsToCopy(SampleCopy copy, bool delivered) {
    return copy == SampleCopy::Both || (copy == SampleCopy::Delivered) == delivered;
}

// Writes the groups in the order given and the rows in the order listed, so a caller has to put
// referenced rows first. Each row must hold exactly as many values as its group has columns, since
// the statement is built from the column count alone.
void insertSampleRows(db::Connection& store, const std::vector<SampleRows>& groups,
                      bool delivered) {
    for (const SampleRows& group : groups) {
        if (!belongsToCopy(group.copy, delivered)) continue;
        // Table and column names are put into the text because a placeholder can stand only for a
        // value, so they have to come from fixed lists like those above. The values themselves are
        // bound, which lets Thai text, quotes and Null pass without escaping. One statement serves
        // all rows of the group.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(group.table, group.columns.join(QStringLiteral(", ")),
                                     placeholders(int(group.columns.size())));
        for (const QVariantList& row : group.rows) store.execute(sql, db::Params(row));
    }
}

// Nothing here looks for rows already present, so a second call on the same store would try to
// insert the same ones again. Only the alerter store uses storePassword and now; for the other
// kinds they have no effect.
void addSampleData(db::Connection& store, const StoreRole& role, const QString& storePassword,
                   const QDateTime& now) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a new StoreKind is added.
    switch (role.kind) {
        case StoreKind::SystemDatabase:
            insertSampleRows(store,
                             concat({codeAndToolRows(), accountFormatRows(), reportSystemRows()}),
                             role.delivered);
            // The same delivered flag goes to both steps, so the setup rows and the business
            // tables describe the same copy.
            addSampleBusinessTables(store, role.delivered);
            break;
        case StoreKind::CommandStore:
            insertSampleRows(store, concat({registerRows(), commandRows(), reportAndFormRows()}),
                             role.delivered);
            break;
        case StoreKind::Config:
            // The data sources carry no copy mark of their own and come from a single function, so
            // no concat is needed.
            insertSampleRows(store, dataSourceRows(), role.delivered);
            break;
        case StoreKind::Alerter:
            insertSampleRows(store, alerterTaskRows(storePassword, now), role.delivered);
            break;
        case StoreKind::Catalogue:
            break;  // written by the publisher's first run
    }
}

}  // namespace qz7::store
