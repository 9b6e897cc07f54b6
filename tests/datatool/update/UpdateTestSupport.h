#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <functional>

#include "db/Open.h"
#include "update/UpdateRun.h"

namespace qz7::test {

// A sink that records what a run shows, in order: "max 9", "value 3", "busy 1", "message ...",
// "error ...".
class UpdateRecorder : public update::UpdateSink {
public:
    QStringList events;
    QStringList messages;
    std::function<void(int)> onStep;  // called after each progress value

    void progressMaximum(int maximum) override { events << QStringLiteral("max %1").arg(maximum); }
    void progressValue(int value) override {
        events << QStringLiteral("value %1").arg(value);
        if (onStep) onStep(value);
    }
    void busy(bool on) override { events << QStringLiteral("busy %1").arg(on); }
    void message(const QString& text, bool error) override {
        events << (error ? QStringLiteral("error ") : QStringLiteral("message ")) + text;
        messages << text;
    }
    QStringList progress() const {
        QStringList moves = events.filter(QRegularExpression(QStringLiteral("^(max|value) ")));
        return moves;
    }
};

// Every row of the tables, one line each ("table|v1|v2|..."), in a fixed order, to prove that a
// database is as it was.
inline QStringList rowSnapshot(const QString& connectionText, const QStringList& tables) {
    const db::ConnectionPtr connection = db::openUnpooled(connectionText);
    QStringList lines;
    for (const QString& table : tables) {
        const auto rows = connection->query(
            QStringLiteral("SELECT * FROM %1").arg(connection->quoteIdentifier(table)));
        QStringList tableLines;
        while (rows->next()) {
            QStringList values{table};
            for (int i = 0; i < rows->columnCount(); ++i)
                values << (rows->value(i).isNull() ? QStringLiteral("<null>")
                                                   : rows->value(i).toString());
            tableLines << values.join(u'|');
        }
        tableLines.sort();
        lines << tableLines;
    }
    return lines;
}

}  // namespace qz7::test
