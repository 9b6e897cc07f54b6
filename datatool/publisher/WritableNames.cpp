#include "WritableNames.h"

#include <QCryptographicHash>
#include <QStringList>

namespace qz7::publisher {

namespace {

// Every character a text tool may take as the end of a line.
bool isLineBreak(QChar c) {
    switch (c.unicode()) {
        case 0x0a:
        case 0x0b:
        case 0x0c:
        case 0x0d:  // LF, VT, FF, CR
        case 0x85:
        case 0x2028:
        case 0x2029:  // NEL, line and paragraph separators
            return true;
        default:
            return false;
    }
}

// A tab is harmless inside brackets; NUL and the other control characters end or garble the
// text for some tools.
bool isOtherControl(QChar c) {
    return c.category() == QChar::Other_Control && c != u'\t' && !isLineBreak(c);
}

// The first n code units of text, one less when the cut would split a surrogate pair.
QString leftWhole(const QString& text, qsizetype n) {
    if (n <= 0 || n >= text.size()) return n <= 0 ? QString() : text;
    return text.left(text.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

QString escaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (isUnsafeInScript(c))
            out += QLatin1String("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            out += c;
    }
    return out;
}

QString columnLeftOutReason(const QString& column) {
    const QString reason = unwritableNameReason(column);
    if (reason.isEmpty()) return reason;
    return QStringLiteral("its column \"") + displayedName(column) + QStringLiteral("\" ") + reason;
}

// Every column name the table's scripts write: its collection, and the columns its keys and
// indexes name (a reader may report those apart from the collection).
QStringList writtenColumns(const catalogue::Entry& table) {
    QStringList columns;
    for (const catalogue::Column& column : table.columns) columns << column.name;
    for (const catalogue::Key& key : table.keys)
        for (const catalogue::KeyColumn& column : key.columns) columns << column.name;
    for (const catalogue::Index& index : table.indexes) columns += index.columns;
    return columns;
}

}  // namespace

bool isUnsafeInScript(QChar c) {
    return isLineBreak(c) || isOtherControl(c);
}

QString unsafeCharacterReason(const QString& name) {
    for (const QChar c : name) {
        if (isLineBreak(c)) return QStringLiteral("holds a line break");
        if (isOtherControl(c)) return QStringLiteral("holds a control character");
    }
    return QString();
}

QString unwritableNameReason(const QString& name) {
    const QString unsafe = unsafeCharacterReason(name);
    if (!unsafe.isEmpty()) return unsafe;
    if (name.size() > kMaxSqlServerName)
        return QStringLiteral("is longer than ") + QString::number(kMaxSqlServerName) +
               QStringLiteral(" characters");
    return QString();
}

QString tableLeftOutReason(const catalogue::Entry& table) {
    const QString own = unwritableNameReason(table.name);
    if (!own.isEmpty()) return QStringLiteral("its name ") + own;
    for (const QString& column : writtenColumns(table)) {
        const QString reason = columnLeftOutReason(column);
        if (!reason.isEmpty()) return reason;
    }
    return QString();
}

QString separatorLineReason(const QString& text, const QString& batchSeparator) {
    QStringList separators{QStringLiteral("GO")};
    if (!batchSeparator.trimmed().isEmpty()) separators << batchSeparator.trimmed();
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end))) ++end;
        const QString line = text.mid(start, end - start).trimmed();
        for (const QString& separator : separators) {
            if (!line.startsWith(separator, Qt::CaseInsensitive)) continue;
            // "GO", "GO 5", "GO;": the separator as a word; "Goods" is none.
            const QChar next = line.size() > separator.size() ? line.at(separator.size()) : QChar();
            if (next.isNull() || !(next.isLetterOrNumber() || next == u'_'))
                return QStringLiteral("its query holds a line starting with ") + separator +
                       QStringLiteral(", which would end the batch");
        }
        start = end + 1;
    }
    return QString();
}

QString displayedName(const QString& name) {
    constexpr qsizetype kShown = 40;
    if (name.size() <= kShown + 24) return escaped(name);
    return escaped(leftWhole(name, kShown)) + QStringLiteral("... (") +
           QString::number(name.size()) + QStringLiteral(" characters)");
}

QString leftOutItem(const QString& kind, const QString& name, const QString& reason,
                    const QString& owner) {
    QString item = kind + QStringLiteral(" \"") + displayedName(name) + u'"';
    if (!owner.isEmpty()) item += QStringLiteral(" of table \"") + displayedName(owner) + u'"';
    return item + QStringLiteral(" (") + reason + u')';
}

QString cutConstraintName(const QString& name, const QString& salt) {
    const QByteArray digest = QCryptographicHash::hash(salt.toUtf8(), QCryptographicHash::Sha1);
    const QString suffix = u'_' + QString::fromLatin1(digest.toHex().left(8));
    return leftWhole(name, kMaxSqlServerName - suffix.size()) + suffix;
}

}  // namespace qz7::publisher
