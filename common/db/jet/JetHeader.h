#pragma once

#include <QByteArray>
#include <QString>

namespace qz7::db {

// What the first page of an Access/Jet file tells before libmdb opens it. libmdb ignores the
// database password, so the connection checks it against this.
struct JetHeader {
    int formatCode = 0;  // 0 Jet 3 (Access 97), 1 Jet 4 (Access 2000-2003), 2 and up ACE
    QString password;    // empty when the file has none
    quint32 databaseKey = 0;  // non-zero when every page after the first is RC4-encrypted
};

// Reads the header from the first bytes of the file (at least kJetHeaderSize of them).
// Throws db::Error when the bytes are too few or carry no Jet signature.
JetHeader readJetHeader(const QByteArray& firstPage);

// Writes password into the header bytes the way Access stores it; the inverse of the password
// part of readJetHeader. Throws db::Error when the password does not fit the format's field
// (20 bytes on Jet 3, 20 characters on Jet 4).
void writeJetPassword(QByteArray& firstPage, const QString& password);

constexpr int kJetHeaderSize = 0x200;

// A row's offset in a data page's row table is its low 13 bits; the high bits flag deleted and
// overflow rows.
constexpr int kRowOffsetMask = 0x1fff;

// The page size of a format: 2 KB on Jet 3, 4 KB from Jet 4 on.
int jetPageSize(int formatCode);

}  // namespace qz7::db
