#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

#include "ScriptTables.h"
#include "ScriptTarget.h"
#include "SqlTokens.h"

namespace qz7::sqltext {

// Why a statement, or a piece of it, has no form on the target.
struct Untranslatable {
    QString reason;
};

// SQL Server's text with what the target cannot read as SQL Server writes it taken away first:
// N'..' becomes '..', an Access date #1/31/1995# the text '1995-01-31', DISTINCTROW DISTINCT and
// the schema dbo. before a name goes.
Tokens preparedTsqlTokens(const QString& sql);

// A text as the target's string literal; MariaDB/MySQL read a backslash as an escape, so it is
// doubled there.
QString targetTextLiteral(const QString& text, ScriptTarget target);

// Writes SQL Server queries and expressions in the target's dialect: names delimited the target's
// way, functions by the target's rule table, TOP n as LIMIT n (FIRST n on Firebird), "+" between
// texts as the target's concatenation. Throws Untranslatable for what it cannot write.
class QueryWriter {
public:
    QueryWriter(const Tokens& tokens, ScriptTarget target, const ScriptTables& tables);

    // The tokens [begin, end) rewritten; blanks and comments are kept where they stand.
    QString write(int begin, int end) const;
    QString write() const { return write(0, static_cast<int>(tokens_.size())); }

    // Names the columns of the outer select list that would come out twice, as Access does:
    // Customers.CompanyName and Shippers.CompanyName become columns of those names, where the
    // targets (like SQL Server) refuse a view with two columns CompanyName.
    void nameDuplicateColumns(int begin, int end);

private:
    struct Chain;
    QString writeToken(int& i, int begin, int end, std::optional<QString>& limit) const;
    QString writeSelect(int& i, int end, std::optional<QString>& limit) const;
    QString writeCall(int index, int end) const;
    QString writeCast(const QString& expression, int typeBegin, int typeEnd) const;
    QString writeDatePart(const QString& function, const QStringList& arguments, const QString& part) const;
    QString writeConcat(const QStringList& parts) const;
    QString writeWord(const Token& token) const;
    QString nameOfPart(int index, int begin) const;

    bool isKeyword(const Token& token) const;
    bool startsCall(int index, int end) const;
    int unitEnd(int at, int end) const;
    int caseEnd(int at, int end) const;
    Chain chainAt(int at, int end) const;
    bool isText(int begin, int end) const;
    QVector<int> textTerms(const Chain& chain) const;
    bool mayStartChain(int at, int begin) const;

    const Tokens& tokens_;
    ScriptTarget target_;
    const ScriptTables& tables_;
    QHash<int, QString> aliases_;  // by the index of the last token of a select item
};

}  // namespace qz7::sqltext
