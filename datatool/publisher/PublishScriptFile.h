#pragma once

#include <QString>
#include <QStringList>

#include "publisher/PublishRun.h"

namespace qz7::publisher {

// The database kinds the script conversion knows, in the order the kind list shows them.
const QStringList& databaseKinds();

// Which sections go into the SQL script file: each follows the option of its script kind.
struct ScriptSections {
    bool table = false;      // txtTable
    bool dataType = true;    // txtDataType
    bool index = true;       // txtIndex
    bool primaryKey = true;  // txtKey
    bool foreignKey = true;  // txtForeign
    bool view = true;        // txtView
};

// The sections that a run's options switch on.
ScriptSections scriptSections(const PublishOptions& options);

// The text of the SQL script file: the sections that are on, in the order Table, Fix DataType,
// Index, PrimaryKey, Foreign Key, View, each converted for the database kind and ended by a line
// break (the index section by two), every line break a CRLF. Empty when every section is off.
QString scriptFileText(const PublishResult& result, const ScriptSections& sectionsOn,
                       const QString& kind);

}  // namespace qz7::publisher
