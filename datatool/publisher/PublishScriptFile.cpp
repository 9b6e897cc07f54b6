#include "PublishScriptFile.h"

#include "db/LineBreak.h"
#include "runtime/DataHelper.h"

namespace qz7::publisher {

namespace {

using db::kCrLf;

struct Section {
    bool ScriptSections::*on;
    const QString PublishResult::*text;
    QString tail;  // what the section adds to its box's text before the conversion
};

// Indexes come before the keys; the index text gets one more line break of its own.
const Section kSections[] = {
    {&ScriptSections::table, &PublishResult::table, {}},
    {&ScriptSections::dataType, &PublishResult::dataType, {}},
    {&ScriptSections::index, &PublishResult::index, kCrLf},
    {&ScriptSections::primaryKey, &PublishResult::key, {}},
    {&ScriptSections::foreignKey, &PublishResult::foreign, {}},
    {&ScriptSections::view, &PublishResult::view, {}},
};

// Every line break as CRLF: the boxes hand their text back that way, and view texts read from
// some sources carry bare line feeds.
QString withCrLf(QString text) {
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\n', kCrLf);
    return text;
}

}  // namespace

const QStringList& databaseKinds() {
    static const QStringList kinds{
        QStringLiteral("ACCESS"),   QStringLiteral("MSSQL"),      QStringLiteral("IBMDB2"),
        QStringLiteral("ORACLE"),   QStringLiteral("SYBASE"),     QStringLiteral("INFORMIX"),
        QStringLiteral("SAPDB"),    QStringLiteral("PROTGESSQL"), QStringLiteral("BTRIVE"),
        QStringLiteral("FIREBIRD"), QStringLiteral("INTERBASE"),  QStringLiteral("MYSQL"),
        QStringLiteral("OTHER")};
    return kinds;
}

ScriptSections scriptSections(const PublishOptions& options) {
    ScriptSections sections;
    sections.table = options.table;
    sections.dataType = options.dataType;
    sections.index = options.index;
    sections.primaryKey = options.primaryKey;
    sections.foreignKey = options.foreignKey;
    sections.view = options.view;
    return sections;
}

QString scriptFileText(const PublishResult& result, const ScriptSections& sectionsOn,
                       const QString& kind) {
    QString text;
    for (const Section& section : kSections) {
        if (!(sectionsOn.*section.on)) continue;
        // Every section is written as a line of the file.
        text += runtime::DataHelper::ConvertScript(result.*section.text + section.tail, kind, true,
                                                   true) +
                kCrLf;
    }
    return withCrLf(text);
}

}  // namespace qz7::publisher
