#include "ViewScript.h"

#include "SqlServerNames.h"
#include "db/LineBreak.h"
#include "sqltext/TsqlViewQuery.h"

namespace qz7::publisher {

namespace {

using db::kCrLf;
const QString kViewPrefix = QStringLiteral("QZ7V");

// The query as T-SQL; the batch separator has to start a line of its own after it.
QString endedByLineBreak(QString query) {
    if (!query.endsWith(u'\n') && !query.endsWith(u'\r')) query += kCrLf;
    return query;
}

// A query that cannot be written as T-SQL is kept in the script as a comment, every line of it,
// so that nothing is created for it and the rest of the script runs.
QString commentBlock(const QString& viewName, const QString& query, const QString& reason) {
    QString block = QStringLiteral("-- View ") + sqlName(viewName) + QStringLiteral(" is not created: ") + reason
                    + u'.' + kCrLf;
    for (QString line : query.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        block += (line.trimmed().isEmpty() ? QStringLiteral("--") : QStringLiteral("-- ") + line) + kCrLf;
    }
    while (block.endsWith(kCrLf + QStringLiteral("--") + kCrLf)) block.chop(4);
    return block;
}

// The text before the first occurrence of word, or all of it.
QString cutBefore(const QString& text, const QString& word) {
    const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at);
}

// A found name as the dependency row stores it, or empty when the candidate is none.
QString viewNameOf(QString candidate) {
    if (candidate.isEmpty() || candidate.contains(u'.')) return QString();
    candidate = cutBefore(candidate, QStringLiteral("\r")).trimmed();
    candidate.remove(u'\r');
    candidate.remove(u'\n');
    candidate.remove(u',');
    // A delimited name ([QZ7VOrder], 'QZ7VOrder', `QZ7VOrder`, or "QZ7VOrder" in a query kept as a
    // comment) would otherwise keep its closing delimiter and never match the view it names.
    for (const QChar delimiter : {u']', u'\'', u'`', u'"'}) candidate.remove(delimiter);
    return candidate.trimmed();
}

// Every name that starts with the view prefix and runs to the next blank; a name the text ends
// in runs to one character before its end, leaving out the LF that ends the script.
QStringList viewNamesIn(const QString& text) {
    QStringList names;
    qsizetype start = text.indexOf(kViewPrefix, 0, Qt::CaseInsensitive);
    while (start >= 0) {
        qsizetype end = text.indexOf(u' ', start);
        if (end < 0) end = text.size() - 1;
        const QString name = viewNameOf(text.mid(start, end - start));
        if (!name.isEmpty()) names << name;
        start = text.indexOf(kViewPrefix, end + 1, Qt::CaseInsensitive);
    }
    return names;
}

// The listing's reading of a script, one piece at a time: string constants and comments are
// copied as they are, a delimited name loses its brackets when it can go without them.
class ListingReader {
public:
    explicit ListingReader(const QString& script) : text_(script) {}

    QString read() {
        while (at_ < text_.size()) {
            if (startsHere(QStringLiteral("'"))) copyPiece(1, QStringLiteral("'"), QStringLiteral("''"));
            else if (startsHere(QStringLiteral("--"))) copyPiece(2, QStringLiteral("\n"), QString());
            else if (startsHere(QStringLiteral("/*"))) copyPiece(2, QStringLiteral("*/"), QString());
            else if (startsHere(QStringLiteral("["))) readDelimitedName();
            else out_ += text_.at(at_++);
        }
        return out_;
    }

private:
    bool startsHere(const QString& token) const { return QStringView(text_).mid(at_).startsWith(token); }

    // The end of the piece that opens at at_ with opening characters: just after the first close
    // that is not an escape, or -1 when the piece is never closed.
    qsizetype endOfPiece(qsizetype opening, const QString& close, const QString& escape) const {
        qsizetype from = at_ + opening;
        for (;;) {
            const qsizetype found = text_.indexOf(close, from);
            if (found < 0) return -1;
            if (escape.isEmpty() || !QStringView(text_).mid(found).startsWith(escape)) return found + close.size();
            from = found + escape.size();
        }
    }

    void copyPiece(qsizetype opening, const QString& close, const QString& escape) {
        const qsizetype end = endOfPiece(opening, close, escape);
        const qsizetype stop = end < 0 ? text_.size() : end;
        out_ += QStringView(text_).mid(at_, stop - at_);
        at_ = stop;
    }

    void readDelimitedName() {
        const qsizetype end = endOfPiece(1, QStringLiteral("]"), QStringLiteral("]]"));
        if (end < 0) {
            copyPiece(1, QStringLiteral("]"), QStringLiteral("]]"));
            return;
        }
        const QString delimited = text_.mid(at_, end - at_);
        QString name = delimited.mid(1, delimited.size() - 2);
        name.replace(QLatin1String("]]"), QLatin1String("]"));
        out_ += isBareSqlName(name) ? name : delimited;
        at_ = end;
    }

    const QString& text_;
    qsizetype at_ = 0;
    QString out_;
};

}  // namespace

ViewScript buildViewScript(const QString& viewName, const QString& queryText, const QString& batchSeparator,
                           sqltext::SqlDialect source) {
    ViewScript view;
    const sqltext::TsqlQuery query = sqltext::tsqlViewQuery(queryText, source);
    view.commentReason = query.reason;
    view.script = query.translated()
                      ? QStringLiteral("CREATE VIEW ") + sqlName(viewName) + kCrLf + QStringLiteral("AS ") + kCrLf
                            + endedByLineBreak(query.text) + batchSeparator + kCrLf
                      : commentBlock(viewName, queryText, query.reason);
    const QString from = QStringLiteral("FROM ");
    const qsizetype at = view.script.indexOf(from, 0, Qt::CaseInsensitive);
    if (at < 0) return view;
    view.depend = view.script.mid(at + from.size());
    if (!view.depend->contains(kViewPrefix, Qt::CaseInsensitive)) return view;
    view.dependOn = cutBefore(cutBefore(*view.depend, QStringLiteral("GROUP BY ")), QStringLiteral("WHERE "));
    view.views = viewNamesIn(*view.dependOn);
    return view;
}

QString listedViewScript(const QString& script) {
    return ListingReader(script).read();
}

QString buildCustomScript(const QStringList& tables, const QString& batchSeparator) {
    QString script;
    for (const QString& table : tables)
        script += QStringLiteral("ALTER TABLE ") + sqlName(table) + QStringLiteral(" DROP COLUMN rowguid") + kCrLf
                  + batchSeparator + kCrLf;
    return script;
}

}  // namespace qz7::publisher
