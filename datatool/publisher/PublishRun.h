#pragma once

#include <QString>
#include <QStringList>

namespace qz7::publisher {

// The options of one Generate Script run; the defaults are the publisher window's initial states.
struct PublishOptions {
    bool table = false;      // chkTable: column lists of the CREATE TABLE texts
    bool primaryKey = true;  // chkPK
    bool pkField = true;     // chkPKField: column fixes before primary keys
    bool foreignKey = true;  // chkFK
    bool fkField = true;     // chkFKField: column fixes before foreign keys
    bool index = true;       // chkIndex
    bool view = true;        // chkView
    bool dataType = true;    // chkDataType: Fix DataType statements
    QString batchSeparator = QStringLiteral("GO");  // txtAction
    QString kind = QStringLiteral("MSSQL");         // Combo1
    // The check listing (Text1) held text when the run started: scripts are then separated by
    // an extra line break.
    bool checkListingFilled = false;
};

// Where a run reports its progress: the remark label, the progress bar and the points where the
// window repaints.
class PublishSink {
public:
    virtual ~PublishSink() = default;
    virtual void remark(const QString& text) = 0;
    virtual void pump() = 0;
    // Catalogue entries examined so far of all the walk examines.
    virtual void progress(int /*done*/, int /*total*/) {}
    // What the user has to see once the run has ended (what it left out of the scripts); the
    // window keeps it as the remark, the command prints it.
    virtual void warning(const QString& text) { remark(text); }
};

// Everything a run produces for the window.
struct PublishResult {
    int tableCount = 0;
    int viewCount = 0;
    int totalFields = 0;
    QString table;       // txtTable
    QString key;         // txtKey
    QString foreign;     // txtForeign
    QString index;       // txtIndex
    QString view;        // txtView
    QString dataType;    // txtDataType
    QString data;        // the rows as INSERT statements, when a command asks for them (DataScript.h)
    QStringList tableNames;    // List2: tables in creation order
    QStringList keyPrefixes;   // List4: their key prefixes
    QString relateList;        // txtTableRelateList
    QString relateListDesc;    // txtTableRelateListDESC
    // Dependency cycles found by the orderings: each the names that form one cycle. When not
    // empty, the creation order is incomplete.
    QList<QStringList> cycles;
    // What was left out of the scripts because a name in it cannot be written safely: tables,
    // views, foreign keys and indexes, each naming itself and why, in catalogue order.
    QStringList leftOut;
    // Foreign keys written without ON UPDATE CASCADE, which SQL Server would refuse on them.
    QStringList withoutCascade;
    // Views whose query could not be written as T-SQL: their scripts hold the query as a comment.
    QStringList viewsAsComments;
};

// One Generate Script run (from opening the source to committing the catalogue store) on the
// source named by connectionText, with the catalogue store QZ7DataTool.mdb in storeFolder.
// An empty connection text gives an empty result without opening anything. Throws db::Error at
// the first failure; the store then keeps the catalogue of the last completed run.
PublishResult runPublish(const QString& connectionText, const PublishOptions& options,
                         const QString& storeFolder, PublishSink& sink);

// The message on what a run left out ("Left out of the scripts: table ..."), empty when nothing.
QString leftOutText(const PublishResult& result);

// What the user has to know about a run's scripts, one line each, empty when nothing: what was
// left out, the foreign keys written without their cascade, the views left as comments.
QString publishNotesText(const PublishResult& result);

// The totals text of a run: the long form with TOTALFIELD when the Table option is on.
QString publishTotalText(const PublishResult& result, bool tableOption);

}  // namespace qz7::publisher
