#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "QueryConversion.h"
#include "ScriptTables.h"
#include "ScriptTarget.h"
#include "TargetNames.h"

namespace qz7::sqltext {

// Rewrites one statement of the publisher's SQL Server scripts for the target: CREATE TABLE,
// ALTER TABLE ... ALTER COLUMN / ADD CONSTRAINT (primary, foreign and unique keys) / DROP COLUMN,
// CREATE INDEX and CREATE VIEW. Learns the columns of the tables it creates into `tables` and
// reads them back for the statements that change, key or index those columns.
class StatementConverter {
public:
    StatementConverter(ScriptTarget target, ScriptTables& tables) : target_(target), tables_(tables) {}

    // The target's statements, without their terminating ";"; none when the statement changes
    // nothing on the target. Throws Untranslatable with the reason when it has no form there.
    QStringList convert(const QString& statement);

private:
    class Cursor;
    QStringList createTable(Cursor& c);
    QStringList alterTable(Cursor& c);
    QStringList alterColumn(const QString& table, Cursor& c);
    QStringList addConstraint(const QString& table, Cursor& c);
    QStringList createIndex(Cursor& c, bool unique);
    QStringList createView(Cursor& c);

    QString name(const QString& name) const { return quotedName(name, target_); }
    QString nameList(const QStringList& names) const;
    QString columnDefault(const Tokens& tokens, int begin, int end, const KnownColumn& column, QString* note) const;
    std::optional<QString> typedDefault(const Tokens& tokens, const QVector<int>& solid, const TargetType& type,
                                        const QString& written) const;
    QString bytesLiteral(const QString& hexConstant) const;
    void checkKeyColumns(const QString& table, const QStringList& columns, const QString& what, bool prefixAllowed,
                         QStringList* written) const;

    ScriptTarget target_;
    ScriptTables& tables_;
};

}  // namespace qz7::sqltext
