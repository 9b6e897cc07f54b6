#pragma once

#include <QString>
#include <QStringList>

#include "publisher/PublishRun.h"

namespace qz7::publisher {

// The database kinds the script conversion knows, in the order the kind list shows them.
const QStringList& databaseKinds();

// Which sections go into the SQL script file: each follows the option of its script kind.
struct ScriptSections {
    QString batchSeparator = QStringLiteral("GO");  // the line that ends each statement of the run
    bool table = false;      // txtTable
    bool dataType = true;    // txtDataType
    bool index = true;       // txtIndex
    bool primaryKey = true;  // txtKey
    bool data = true;        // the rows, when the result holds them
    bool foreignKey = true;  // txtForeign
    bool view = true;        // txtView
};

// The sections that a run's options switch on.
ScriptSections scriptSections(const PublishOptions& options);

// The SQL script file and how many of its statements the conversion for the database kind left
// as comments.
struct ScriptFile {
    QString text;
    int commentedStatements = 0;
};

// The SQL script file: the sections that are on, in the order Table, Fix DataType, Index,
// PrimaryKey, the rows, Foreign Key, View, each converted for the database kind and ended by a line break
// (the index section by two), every line break a CRLF. Empty when every section is off. The
// conversion knows the tables' columns from the table box even when the Table section is off.
ScriptFile scriptFile(const PublishResult& result, const ScriptSections& sectionsOn, const QString& kind);

// scriptFile, emptying each section of the result once it is in the file: a large run's sections
// and its file are not held in full side by side.
ScriptFile takeScriptFile(PublishResult& result, const ScriptSections& sectionsOn,
                          const QString& kind);

// The text of scriptFile.
QString scriptFileText(const PublishResult& result, const ScriptSections& sectionsOn,
                       const QString& kind);

// What the save tells about statements left as comments, empty when there were none.
QString commentedStatementsRemark(const ScriptFile& file, const QString& kind);

}  // namespace qz7::publisher
