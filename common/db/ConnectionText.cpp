/*
 * Reads "key=value;" connection texts into an ordered list of pairs and writes them back. The
 * scanner splits the text into parts with their faults; parse() turns the first fault into an
 * error or stores each part through set(). Lookups and changes all go through indexOf(), so keys
 * match without regard to case throughout, and toString() quotes values where needed. Error
 * messages are built so that they give positions and chosen key names, not values.
 */
#include "ConnectionText.h"

#include "ConnectionTextScan.h"
#include "Error.h"

namespace qz7::db {

namespace {

Error badText(const QString& why) {
    return Error(errc::kBadConnectionText,
                 QStringLiteral("The connection text cannot be read: %1.").arg(why),
                 QStringLiteral("Connection text"));
}

QString atCharacter(int position) {
    return QStringLiteral("at character %1").arg(position + 1);
}

// Why the part cannot be read, named by position and, where that is safe, by key. After a
// password a "key" may be the tail of a password holding ';', so from there on keys other than
// password keys are not named. Nothing of any value is ever quoted.
QString faultText(const ScannedPart& part, const ScannedPart* previous, bool afterPassword) {
    // With "Password=ab;cd=ef", the part "cd" looks like a key but may belong to the password, so
    // a fault there is reported by position only.
    const bool nameKey =
        !part.key.isEmpty() && (!afterPassword || ConnectionText::isPasswordKey(part.key));
    const QString value =
        nameKey ? QStringLiteral("the value of ") + part.key : QStringLiteral("a quoted value");
    switch (part.fault) {
        case PartFault::NoEquals: {
            // A part without '=' right after a password suggests an unquoted ';' inside it, as in
            // "Pwd=ab;cd", so the message points back to that password key.
            const bool afterPasswordValue =
                previous && ConnectionText::isPasswordKey(previous->key);
            return QStringLiteral(
                       "the part %1 has no '='%2; a value that holds ';' must be written in double "
                       "quotes")
                .arg(atCharacter(part.faultAt),
                     afterPasswordValue
                         ? QStringLiteral(" (it follows the value of %1)").arg(previous->key)
                         : QString());
        }
        case PartFault::NoKey:
            return QStringLiteral("the part %1 has no key before '='")
                .arg(atCharacter(part.faultAt));
        case PartFault::OpenQuote:
            // Both arguments go into one arg() call, so a "%2" inside a key is not taken for a
            // placeholder.
            return QStringLiteral("%1 %2 has no closing quote")
                .arg(value, atCharacter(part.faultAt));
        case PartFault::AfterQuote:
            return QStringLiteral("%1 is followed by other characters %2")
                .arg(value, atCharacter(part.faultAt));
        case PartFault::None:
            break;
    }
    return {};
}

}  // namespace

ConnectionText ConnectionText::parse(const QString& text) {
    ConnectionText result;
    const QList<ScannedPart> parts = scanConnectionText(text);
    bool afterPassword = false;
    for (int i = 0; i < parts.size(); ++i) {
        const ScannedPart& part = parts.at(i);
        if (part.fault != PartFault::None)
            throw badText(faultText(part, i > 0 ? &parts.at(i - 1) : nullptr, afterPassword));
        // Stays set for the rest of the text once a password key has been seen, since its tail may
        // span several parts.
        afterPassword = afterPassword || isPasswordKey(part.key);
        // A repeated key keeps its first place and spelling but takes the last value:
        // "Pwd=a;PWD=b" gives one item, Pwd with b.
        result.set(part.key, part.value);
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
    // A missing key gives a null string; use has() to tell it from a key with an empty value.
    return i < 0 ? QString() : items_[i].second;
}

QString ConnectionText::valueOf(const QStringList& keys) const {
    // The order of keys sets the priority, and a key that is present wins even when its value is
    // empty.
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
    // Quotes are needed where a bare value would be split at ';', taken for a quoted one, or have
    // blanks at its ends. A quote in the middle, as in a"b, needs none. The empty test must
    // precede front() and back(), which require a character.
    const bool needsQuotes = value.contains(u';') || value.startsWith(u'"') || value.startsWith(u'\'') ||
                             (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsQuotes) return value;
    QString quoted = value;
    // Inner double quotes are doubled before the outer pair is added: a;"b becomes "a;""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

const QStringList& ConnectionText::passwordKeys() {
    // Exact names only; isPasswordKey() accepts more, such as "Old Password".
    static const QStringList keys{QStringLiteral("Jet OLEDB:Database Password"), QStringLiteral("Password"),
                                  QStringLiteral("Pwd")};
    return keys;
}

// Every spelling the providers use ends so: Password, PWD, Jet OLEDB:Database Password,
// Jet OLEDB:New Database Password, Old Password. A key wrongly taken for one only hides a value.
bool ConnectionText::isPasswordKey(const QString& key) {
    const QString trimmed = key.trimmed();
    return trimmed.endsWith(QLatin1String("password"), Qt::CaseInsensitive) ||
           trimmed.endsWith(QLatin1String("pwd"), Qt::CaseInsensitive);
}

}  // namespace qz7::db
