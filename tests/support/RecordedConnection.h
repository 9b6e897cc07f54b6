#pragma once

#include <QStringList>
#include <utility>
#include <vector>

#include "db/Connection.h"

namespace qz7::test {

// A connection that answers queries from recorded result rows, for readers of servers that
// cannot run here. Each answer is chosen by the first marker text the statement contains; a
// statement no marker matches fails, so a reader that changes its queries fails its test.
class RecordedConnection : public db::Connection {
public:
    struct Answer {
        QString marker;
        QStringList columns;
        std::vector<db::Row> rows;
    };

    RecordedConnection(db::Backend backend, db::ServerKind server, std::vector<Answer> answers)
        : backend_(backend), server_(server), answers_(std::move(answers)) {}

    int execute(const QString& sql, const db::Params& params = {}) override;
    std::unique_ptr<db::Cursor> query(const QString& sql, const db::Params& params = {}) override;
    void begin() override { inTransaction_ = true; }
    void commit() override { inTransaction_ = false; }
    void rollback() override { inTransaction_ = false; }
    bool inTransaction() const override { return inTransaction_; }
    db::Backend backend() const override { return backend_; }
    db::ServerKind serverKind() const override { return server_; }
    QString dataSource() const override { return QStringLiteral("recorded"); }
    QString engineVersion() override { return QStringLiteral("recorded"); }

    const QStringList& statements() const { return statements_; }

private:
    const Answer& answerFor(const QString& sql) const;

    db::Backend backend_;
    db::ServerKind server_;
    std::vector<Answer> answers_;
    QStringList statements_;
    bool inTransaction_ = false;
};

}  // namespace qz7::test
