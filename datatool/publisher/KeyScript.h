#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "catalogue/SchemaCatalogue.h"
#include "publisher/CascadePaths.h"
#include "publisher/PublishRun.h"

namespace qz7::publisher {

// Constraint names already written by a run: SQL Server refuses a second constraint of one name
// in a database, so a primary key whose usual name is taken is named after its table instead.
class ConstraintNames {
public:
    bool contains(const QString& name) const { return used_.contains(name.toLower()); }
    void add(const QString& name) { used_.insert(name.toLower()); }
    // The name to write for a constraint or index: as it is while SQL Server takes its length,
    // otherwise cut with a hash of the whole name (another hash while the cut name is taken), so
    // that long names stay apart in the run. A cut name is taken at once.
    QString writable(const QString& name);

private:
    QSet<QString> used_;
};

// What the key step produces for one table.
struct KeyScripts {
    QString key;      // appended to txtKey
    QString foreign;  // appended to txtForeign
    QString index;    // appended to txtIndex
    // TableDepend values, in order: one per foreign key (its related table); with every key
    // option off, one per foreign or unique key (empty for a unique key).
    QStringList dependencies;
    // Foreign keys and indexes whose statements were left out because a name in them cannot be
    // written, each as the run lists it.
    QStringList leftOut;
    // Foreign keys written without ON UPDATE CASCADE because SQL Server would refuse the cascade,
    // each as the run lists it.
    QStringList withoutCascade;
};

// The primary-key, foreign-key and index statements of a table and its dependency rows.
// catalogue gives the referenced tables' primary keys; names and cascades are the run's, shared by
// every table in creation order of the keys.
KeyScripts buildKeyScripts(const catalogue::Entry& table, catalogue::SchemaCatalogue& catalogue,
                           const PublishOptions& options, ConstraintNames& names, CascadePaths& cascades);

}  // namespace qz7::publisher
