#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qz7::db {

// An OLE DB style connection text: "Provider=...;Data Source=...;Key=Value;...".
// Keys compare without regard to case; values may be quoted with " or ' (a doubled quote inside
// stands for one), may then hold ';', and are trimmed of blanks when not quoted. An ODBC value in
// braces ("{a;b}", '}}' for '}') may hold ';' as well and keeps its braces. Texts are shown only
// through maskedConnectionText (PasswordMask.h).
class ConnectionText {
public:
    ConnectionText() = default;

    // Throws db::Error when the text cannot be read (an unterminated quote, a part without '=');
    // the message names the fault's position and, where safe, its key, never a value.
    static ConnectionText parse(const QString& text);

    bool has(const QString& key) const;
    QString value(const QString& key) const;  // empty when absent
    // First key present among several spellings ("Password", "Pwd").
    QString valueOf(const QStringList& keys) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    const QList<QPair<QString, QString>>& items() const { return items_; }

    QString provider() const { return value(QStringLiteral("Provider")); }
    QString dataSource() const { return value(QStringLiteral("Data Source")); }

    // Builds the text again, quoting values that need it.
    QString toString() const;

    // The value as it must be written after '=': unchanged unless it holds ';', a quote or outer
    // blanks, then quoted with '"' (inner '"' doubled).
    static QString quoteValue(const QString& value);

    // Keys whose values are secrets and never appear in messages: any key ending in "Password"
    // or "Pwd".
    static bool isPasswordKey(const QString& key);
    // The spellings the programs write and read a password under.
    static const QStringList& passwordKeys();

private:
    int indexOf(const QString& key) const;
    QList<QPair<QString, QString>> items_;
};

}  // namespace qz7::db
