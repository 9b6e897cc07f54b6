#pragma once

#include <QHash>
#include <QString>

#include "CopySteps.h"
#include "TableCopy.h"
#include "db/Connection.h"

namespace qz7::update {

// FindField's answers about the source, asked once per table and column and remembered for the
// length of a run.
class SourceFields {
public:
    explicit SourceFields(db::Connection& source) : source_(source) {}
    bool has(const QString& table, const QString& column);

private:
    db::Connection& source_;
    QHash<QString, bool> answers_;
};

// A step's copy: each target column, in the target's order, that the source table also has (as
// FindField says) takes the source row's value of that name; the step's numbered column takes a
// new number instead.
CopyPlan stepPlan(const CopyStep& step, const db::Cursor& source, const SideTable& target,
                  SourceFields& fields);

// The register's copy into the report-system table. Both tables name their columns with their
// own four-character key prefix (TTblAlias, TRpSAlias), so a target column takes the register
// column of the same name, else the one whose name is the same after the prefix; a column with
// neither keeps the target's default. Rows match on the target's alias column. Nothing goes by
// position.
CopyPlan registerPlan(const db::Cursor& registerRows, const SideTable& target);

// The register's table and the table its rows go into, and the target column they match on.
inline const QString kRegisterTable = QStringLiteral("QZ7TTable");
inline const QString kRegisterAlias = QStringLiteral("TTblAlias");
inline const QString kReportSystemTable = QStringLiteral("QZ7TReportSystem");
inline const QString kReportSystemAlias = QStringLiteral("TRpSAlias");

// The column of table named so without regard to case, as the table spells it; db::Error naming
// the side, the table and the column when it has none.
QString columnOf(const SideTable& table, const QString& column, const QString& side,
                 const db::Connection& connection);

}  // namespace qz7::update
