#include "PublishScriptFile.h"

#include <type_traits>

#include "db/LineBreak.h"
#include "sqltext/ScriptConversion.h"

namespace qz7::publisher {

namespace {

using db::kCrLf;
// Every line break as CRLF: the boxes hand their text back that way, and view texts read from
// some sources carry bare line feeds.
using db::withCrLf;

struct Section {
    bool ScriptSections::*on;
    QString PublishResult::*text;
    QString tail;  // what the section adds to its box's text before the conversion
};

// Indexes come before the keys; the index text gets one more line break of its own.
const Section kSections[] = {
    {&ScriptSections::table, &PublishResult::table, {}},
    {&ScriptSections::dataType, &PublishResult::dataType, {}},
    {&ScriptSections::index, &PublishResult::index, kCrLf},
    {&ScriptSections::primaryKey, &PublishResult::key, {}},
    {&ScriptSections::data, &PublishResult::data, {}},
    {&ScriptSections::foreignKey, &PublishResult::foreign, {}},
    {&ScriptSections::view, &PublishResult::view, {}},
};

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
    sections.batchSeparator = options.batchSeparator;
    return sections;
}

namespace {

// Each section goes through the conversion that DataHelper::ConvertScript makes; one converter
// serves the whole file, so the key and type-fix sections are converted knowing the columns.
// A result given as modifiable has each section emptied once it is converted.
template <typename Result>
ScriptFile convertedFile(Result& result, const ScriptSections& sectionsOn, const QString& kind) {
    sqltext::ScriptConverter converter(kind, sectionsOn.batchSeparator);
    if (!sectionsOn.table) converter.learnTables(withCrLf(result.table));
    ScriptFile file;
    for (const Section& section : kSections) {
        if (!(sectionsOn.*section.on)) continue;
        // Only a run asked for its rows has a data section; the others' files stay as they were.
        if (section.text == &PublishResult::data && result.data.isEmpty()) continue;
        QString text = result.*section.text + section.tail;
        if constexpr (!std::is_const_v<Result>) result.*section.text = QString();
        const sqltext::ConvertedScript converted = converter.convert(withCrLf(text));
        text = QString();
        // Every section is written as a line of the file, its line breaks made CRLF one section at
        // a time rather than in a copy of the whole file.
        file.text += withCrLf(converted.text);
        file.text += kCrLf;
        file.commentedStatements += converted.commentedStatements;
    }
    return file;
}

}  // namespace

ScriptFile scriptFile(const PublishResult& result, const ScriptSections& sectionsOn, const QString& kind) {
    return convertedFile(result, sectionsOn, kind);
}

ScriptFile takeScriptFile(PublishResult& result, const ScriptSections& sectionsOn, const QString& kind) {
    return convertedFile(result, sectionsOn, kind);
}

QString scriptFileText(const PublishResult& result, const ScriptSections& sectionsOn,
                       const QString& kind) {
    return scriptFile(result, sectionsOn, kind).text;
}

QString commentedStatementsRemark(const ScriptFile& file, const QString& kind) {
    if (file.commentedStatements == 0) return QString();
    return QStringLiteral("%1 statement(s) have no form for %2 and were written as comments with the reason")
        .arg(file.commentedStatements)
        .arg(kind);
}

}  // namespace qz7::publisher
