#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace qz7::catalogue {

// One row of a saved query in MSysQueries.
struct JetQueryRow {
    int attribute = 0;
    QString name1;
    QString name2;
    QString expression;
    int flag = 0;
};

enum class JetQueryKind {
    Select,
    MakeTable,
    Append,
    Update,
    Delete,
    Crosstab,
    DataDefinition,
    PassThrough,
    Union,
    Unknown
};

struct JetQuerySource {
    QString name;   // table or query read
    QString alias;  // empty when it has none
    QString reference() const { return alias.isEmpty() ? name : alias; }
};

struct JetQueryColumn {
    QString expression;  // as Access stores it: "Orders.OrderID", "[Order Details].UnitPrice",
                         // "Sum(...)"
    QString alias;       // empty when it has none
};

// A saved query rebuilt from its MSysQueries rows. Access keeps a query as rows, not as text:
//   attribute 1 the kind (Flag: 1 select, 2 make-table, 3 append, 4 update, 5 delete, 6 crosstab,
//     7 data definition, 8 pass-through, 9 union); 2 a declared parameter; 3 the select flags
//     (Flag bits: 1 all fields "*", 2 DISTINCT, 4 WITH OWNERACCESS OPTION, 8 DISTINCTROW, 16 TOP
//     with the count in Name1, 32 PERCENT; on a union, 2 makes it UNION instead of UNION ALL);
//   5 a source (Name1 table, Name2 alias; on a union the two parts' SQL in Expression);
//   6 an output column (Expression, Name1 alias); 7 a join (Name1 and Name2 the two sources,
//   Expression the ON condition, Flag 1 inner, 2 left, 3 right); 8 WHERE; 9 GROUP BY; 10 HAVING;
//   11 ORDER BY (Name1 "D" for descending). Rows of one attribute keep their stored order.
struct JetQuery {
    JetQueryKind kind = JetQueryKind::Unknown;
    bool hasParameters = false;
    bool allColumns = false;  // the "*" of SELECT *
    QList<JetQuerySource> sources;
    QList<JetQueryColumn> columns;
    // The SQL text as Access shows it, lines ending with CRLF and the last with ";": built for
    // select and union queries, empty for the other kinds.
    QString sql;

    // Jet's OLE DB provider reports select and union queries without parameters as views; action
    // queries, crosstabs and parameter queries are procedures.
    bool isView() const;
};

JetQuery buildJetQuery(const std::vector<JetQueryRow>& rows);

// A table or alias name as Jet SQL writes it: bare when it is one word of letters, digits and
// '_' not starting with a digit, otherwise in brackets.
QString jetSqlName(const QString& name);

}  // namespace qz7::catalogue
