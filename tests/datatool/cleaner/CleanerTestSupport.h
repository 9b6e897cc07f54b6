#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>

#include "CatalogueText.h"
#include "catalogue/SchemaCatalogue.h"
#include "cleaner/CleanRun.h"
#include "db/Open.h"

namespace qz7::test {

// A sink that answers from a queue and records every call in order.
class RecordingSink : public cleaner::CleanSink {
public:
    std::deque<bool> answers;
    QStringList events;  // "ask Confirm <text>", "start", "end", "busy 1", "remark <text>", ...
    QStringList lines;   // the log, oldest first
    QStringList messages;
    // Called at every repaint with the number of log lines written so far.
    std::function<void(int)> onPump;

    bool ask(const QString& question, Question kind) override {
        events << QStringLiteral("ask %1 %2")
                      .arg(kind == Question::Confirm ? QStringLiteral("Confirm")
                                                     : QStringLiteral("Irreversible"),
                           question);
        if (answers.empty()) throw std::logic_error("a question without a queued answer");
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showStartTime() override { events << QStringLiteral("start"); }
    void showEndTime() override { events << QStringLiteral("end"); }
    void busy(bool on) override { events << QStringLiteral("busy %1").arg(on); }
    void remark(const QString& text) override { events << QStringLiteral("remark ") + text; }
    void log(const QString& line) override {
        events << QStringLiteral("log ") + line;
        lines << line;
    }
    void pump() override {
        if (onPump) onPump(static_cast<int>(lines.size()));
    }
    void message(const QString& text, bool error) override {
        events << QStringLiteral("%1 %2").arg(
            error ? QStringLiteral("error") : QStringLiteral("message"), text);
        messages << text;
    }
};

inline cleaner::CleanOptions cleanOptions(const QString& folder) {
    return {folder, folder + QStringLiteral("/home")};
}

// Every entry's keys and indexes, one line per entry, sorted.
inline QStringList schemaSnapshot(const QString& connectionText) {
    const auto catalogue = catalogue::openCatalogue(db::openUnpooled(connectionText));
    QStringList lines;
    for (const catalogue::Entry& entry : catalogue->entries()) {
        QStringList keys = keyTexts(entry);
        QStringList indexes = indexTexts(entry);
        keys.sort();
        indexes.sort();
        lines << entry.name + QStringLiteral(" keys[") + keys.join(QStringLiteral("; ")) +
                     QStringLiteral("] indexes[") + indexes.join(QStringLiteral("; ")) + u']';
    }
    lines.sort();
    return lines;
}

// Every row of every table, its values with their types, sorted.
inline QStringList rowSnapshot(const QString& connectionText) {
    const db::ConnectionPtr connection = db::openUnpooled(connectionText);
    const auto catalogue = catalogue::openCatalogue(connection);
    QStringList rows;
    for (const catalogue::Entry& entry : catalogue->entries()) {
        if (entry.type != QLatin1String("TABLE")) continue;
        for (const db::Row& row : connection->rows(
                 QStringLiteral("SELECT * FROM %1").arg(connection->quoteIdentifier(entry.name)))) {
            QStringList values;
            for (const QVariant& value : row) values << valueText(value);
            rows << entry.name + QStringLiteral(": ") + values.join(QStringLiteral(" | "));
        }
    }
    rows.sort();
    return rows;
}

// The keys and indexes left: none after a complete cleaning.
inline int keysAndIndexesLeft(const QString& connectionText) {
    const auto catalogue = catalogue::openCatalogue(db::openUnpooled(connectionText));
    int left = 0;
    for (const catalogue::Entry& entry : catalogue->entries())
        left += static_cast<int>(entry.keys.size() + entry.indexes.size());
    return left;
}

}  // namespace qz7::test
