/*
 * Builds lookups and whole-result reads on the virtual calls a backend supplies, and ends a
 * transaction by commit or rollback.
 */
#include "Connection.h"

namespace qz7::db {

int Cursor::columnIndex(const QString& name) const {
    // The first match wins when two columns share a name.
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    throw Error(errc::kNoSuchColumn, QStringLiteral("The result has no column named \"%1\".").arg(name),
                QStringLiteral("Cursor"));
}

QStringList Cursor::columnNames() const {
    QStringList names;
    for (int i = 0; i < columnCount(); ++i) names << columnName(i);
    return names;
}

ServerKind Connection::serverKind() const {
    switch (backend()) {
        case Backend::PostgreSql:
            return ServerKind::PostgreSql;
        case Backend::MySql:
            return ServerKind::MySql;
        case Backend::Firebird:
            return ServerKind::Firebird;
        case Backend::Store:
        case Backend::Sqlite:
        case Backend::Jet:
        case Backend::Odbc:
            // These have no server of their own to report by default; a connection that reaches
            // one through a driver has to override this.
            break;
    }
    return ServerKind::None;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    auto cursor = query(sql, params);
    // The cursor starts before the first row, so next() must come before value(). A null result
    // can mean no row or a null value.
    if (!cursor->next() || cursor->columnCount() == 0) return QVariant();
    return cursor->value(0);
}

std::vector<Row> Connection::rows(const QString& sql, const Params& params) {
    std::vector<Row> result;
    auto cursor = query(sql, params);
    while (cursor->next()) {
        Row row;
        row.reserve(cursor->columnCount());
        for (int i = 0; i < cursor->columnCount(); ++i) row << cursor->value(i);
        result.push_back(std::move(row));
    }
    return result;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        connection_.rollback();
    } catch (...) {
        // A rollback that fails while another error unwinds must not replace that error.
    }
}

void Transaction::commit() {
    // Marked done only after the commit returns: if it throws, the destructor still rolls back.
    connection_.commit();
    done_ = true;
}

}  // namespace qz7::db
