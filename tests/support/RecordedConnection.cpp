/*
 * Plays back recorded rows as if a server had answered. A query is noted, matched against the
 * recorded markers and handed a cursor over copies of the rows, so the same statement can be asked
 * again from its first row.
 */
#include "RecordedConnection.h"

namespace qz7::test {

namespace {

class RecordedCursor : public db::Cursor {
public:
    RecordedCursor(QStringList columns, std::vector<db::Row> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    // at_ starts at -1, before the first row, so next() must have returned true before value() is
    // called.
    bool next() override { return ++at_ < static_cast<int>(rows_.size()); }
    int columnCount() const override {
        return columns_.isEmpty() && !rows_.empty() ? int(rows_.front().size()) : columns_.size();
    }
    QString columnName(int column) const override { return columns_.value(column); }
    db::ValueType columnType(int column) const override {
        return rows_.empty() ? db::ValueType::Null : db::valueTypeOf(rows_.front().value(column));
    }
    QVariant value(int column) const override { return rows_.at(at_).value(column); }

private:
    QStringList columns_;
    std::vector<db::Row> rows_;
    int at_ = -1;
};

}  // namespace

// The answers are tried in the order they were given, so a specific marker must stand before a
// more general one.
const RecordedConnection::Answer& RecordedConnection::answerFor(const QString& sql) const {
    for (const Answer& answer : answers_)
        if (sql.contains(answer.marker)) return answer;
    throw db::Error(-1, QStringLiteral("no recorded answer for: ") + sql,
                    QStringLiteral("RecordedConnection"));
}

int RecordedConnection::execute(const QString& sql, const db::Params&) {
    statements_ << sql;
    return 0;
}

std::unique_ptr<db::Cursor> RecordedConnection::query(const QString& sql, const db::Params&) {
    // Noted before the lookup, so a statement without an answer still shows in statements().
    statements_ << sql;
    const Answer& answer = answerFor(sql);
    return std::make_unique<RecordedCursor>(answer.columns, answer.rows);
}

}  // namespace qz7::test
