/*
 * Carries enciphered column values from an old store password to a new one. A fixed table says
 * which columns of which store are concerned; for each entry that matches the store, the rows are
 * read, deciphered and updated one by one, and the unreadable ones are collected by name.
 */
#include "StorePasswordValues.h"

#include "StoreFiles.h"
#include "crypto/TextCipher.h"
#include "db/Connection.h"

namespace qz7::store {

namespace {

struct EncipheredColumn {
    const QString& storeFile;
    const char* table;
    const char* key;
    const char* column;
    const char* rowName;  // how a message names a row: "<rowName> <key>"
};

// A further enciphered column needs just an entry here. Its key has to be unique in the table,
// since the UPDATE finds its row by that key alone.
const EncipheredColumn kEncipheredColumns[] = {
    {kAlerterStore, "QZ7TAlerterTask", "TALTID", "TALTUserPassword", "task"},
};

QStringList reencipherColumn(db::Connection& connection, const EncipheredColumn& enciphered,
                             const QString& oldPassword, const QString& newPassword) {
    // Identifiers cannot be bound as SQL parameters, so they are quoted and placed in the text,
    // while values go through "?".
    const QString table = connection.quoteIdentifier(QLatin1String(enciphered.table));
    const QString key = connection.quoteIdentifier(QLatin1String(enciphered.key));
    const QString column = connection.quoteIdentifier(QLatin1String(enciphered.column));
    const auto rows = connection.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %2 <> ?")
                                          .arg(key, column, table),
                                      {QString()});
    QStringList unreadable;
    for (const db::Row& row : rows) {
        QString plain;
        try {
            // The try covers deciphering alone: a failing UPDATE is not taken for an unreadable
            // value but leaves the function as an exception.
            plain = crypto::decipherText(row.at(1).toString(), oldPassword);
        } catch (const crypto::CipherError&) {
            unreadable << QStringLiteral("%1 %2 of %3")
                              .arg(QLatin1String(enciphered.rowName), row.at(0).toString(), enciphered.storeFile);
            continue;
        }
        connection.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key),
                           {crypto::encipherText(plain, newPassword), row.at(0)});
    }
    return unreadable;
}

}  // namespace

QStringList reencipherStorePasswordValues(db::Connection& connection, const QString& storeFile,
                                          const QString& oldPassword, const QString& newPassword) {
    QStringList unreadable;
    for (const EncipheredColumn& enciphered : kEncipheredColumns)
        if (storeFile.compare(enciphered.storeFile, Qt::CaseInsensitive) == 0)
            unreadable << reencipherColumn(connection, enciphered, oldPassword, newPassword);
    return unreadable;
}

}  // namespace qz7::store
