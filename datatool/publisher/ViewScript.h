#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "sqltext/SqlTokens.h"

namespace qz7::publisher {

// What the view step records for one view.
struct ViewScript {
    QString script;                    // ViewSQLScript
    std::optional<QString> depend;     // ViewDepend: the script after its first "FROM "
    std::optional<QString> dependOn;   // ViewDependOn: the part searched for view names
    QStringList views;                 // the view names found, one ViewDepend row each
    // Why the query could not be written as T-SQL, empty when it could. The script then holds
    // the query as a comment and creates nothing.
    QString commentReason;
};

// The CREATE VIEW text of a view, its query read in the source's dialect and written as T-SQL,
// and the views it reads by the ERP's view prefix.
ViewScript buildViewScript(const QString& viewName, const QString& queryText, const QString& batchSeparator,
                           sqltext::SqlDialect source = sqltext::SqlDialect::Access);

// A stored view script as the view listing shows it: brackets that delimit names SQL Server
// takes bare are removed, others and string constants are kept.
QString listedViewScript(const QString& script);

// The Custom Script tab: one statement per table that drops its rowguid column.
QString buildCustomScript(const QStringList& tables, const QString& batchSeparator);

}  // namespace qz7::publisher
