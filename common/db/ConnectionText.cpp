#include "ConnectionText.h"

#include "Error.h"

namespace qz7::db {

namespace {

Error badText(const QString& why) {
    return Error(errc::kBadConnectionText, QStringLiteral("The connection text cannot be read: %1").arg(why),
                 QStringLiteral("Connection text"));
}

// Reads one value starting at pos (after '='); leaves pos on the ';' that ends it or at the end.
QString readValue(const QString& text, int& pos) {
    while (pos < text.size() && text.at(pos).isSpace()) ++pos;
    if (pos < text.size() && (text.at(pos) == u'"' || text.at(pos) == u'\'')) {
        const QChar quote = text.at(pos++);
        QString value;
        for (;;) {
            if (pos >= text.size()) throw badText(QStringLiteral("a quoted value has no closing quote"));
            const QChar c = text.at(pos++);
            if (c == quote) {
                if (pos < text.size() && text.at(pos) == quote) {
                    value += quote;
                    ++pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        while (pos < text.size() && text.at(pos).isSpace()) ++pos;
        if (pos < text.size() && text.at(pos) != u';')
            throw badText(QStringLiteral("unexpected characters after a quoted value"));
        return value;
    }
    const int end = text.indexOf(u';', pos);
    const int stop = end < 0 ? text.size() : end;
    const QString value = text.mid(pos, stop - pos).trimmed();
    pos = stop;
    return value;
}

}  // namespace

ConnectionText ConnectionText::parse(const QString& text) {
    ConnectionText result;
    int pos = 0;
    while (pos < text.size()) {
        if (text.at(pos) == u';' || text.at(pos).isSpace()) {
            ++pos;
            continue;
        }
        const int eq = text.indexOf(u'=', pos);
        const int semi = text.indexOf(u';', pos);
        if (eq < 0 || (semi >= 0 && semi < eq))
            throw badText(QStringLiteral("the part \"%1\" has no '='")
                              .arg(text.mid(pos, (semi < 0 ? text.size() : semi) - pos).trimmed()));
        const QString key = text.mid(pos, eq - pos).trimmed();
        if (key.isEmpty()) throw badText(QStringLiteral("a part has no key before '='"));
        pos = eq + 1;
        result.set(key, readValue(text, pos));
        if (pos < text.size()) ++pos;  // the ';'
    }
    return result;
}

int ConnectionText::indexOf(const QString& key) const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool ConnectionText::has(const QString& key) const { return indexOf(key) >= 0; }

QString ConnectionText::value(const QString& key) const {
    const int i = indexOf(key);
    return i < 0 ? QString() : items_[i].second;
}

QString ConnectionText::valueOf(const QStringList& keys) const {
    for (const QString& key : keys)
        if (has(key)) return value(key);
    return QString();
}

void ConnectionText::set(const QString& key, const QString& value) {
    const int i = indexOf(key);
    if (i < 0)
        items_.append({key, value});
    else
        items_[i].second = value;
}

void ConnectionText::remove(const QString& key) {
    const int i = indexOf(key);
    if (i >= 0) items_.removeAt(i);
}

QString ConnectionText::toString() const {
    QString out;
    for (const auto& [key, value] : items_) {
        out += key;
        out += u'=';
        out += quoteValue(value);
        out += u';';
    }
    return out;
}

QString ConnectionText::quoteValue(const QString& value) {
    const bool needsQuotes = value.contains(u';') || value.startsWith(u'"') || value.startsWith(u'\'') ||
                             (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsQuotes) return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

const QStringList& ConnectionText::passwordKeys() {
    static const QStringList keys{QStringLiteral("Jet OLEDB:Database Password"), QStringLiteral("Password"),
                                  QStringLiteral("Pwd")};
    return keys;
}

bool ConnectionText::isPasswordKey(const QString& key) {
    for (const QString& k : passwordKeys())
        if (k.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString maskedConnectionText(const QString& text) {
    try {
        ConnectionText parsed = ConnectionText::parse(text);
        for (const auto& item : parsed.items())
            if (ConnectionText::isPasswordKey(item.first) && !item.second.isEmpty())
                parsed.set(item.first, QStringLiteral("****"));
        return parsed.toString();
    } catch (const Error&) {
        return QStringLiteral("(unreadable connection text)");
    }
}

}  // namespace qz7::db
