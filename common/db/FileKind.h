#pragma once

#include <QString>

#include "Error.h"

namespace qz7::db {

// What lies at a file's path, judged without opening anything but a regular file (a FIFO opened
// for reading would wait for a writer) and then by the file's first bytes.
//
// A store is an SQLCipher file: it carries no signature and its bytes look random, so no test
// tells a store keyed with another password from random bytes. What does tell is the size: an
// SQLite or SQLCipher file is a whole number of pages of 512 to 65536 bytes, so a non-empty file
// with no signature whose size is not a multiple of 512 is no database file (Unknown). One whose
// size is a multiple (Encrypted) can only be tried as a store: a password that does not open it
// gives the store's wrong-password message, which says the file may be no store.
enum class FileKind {
    Missing,  // nothing at the path, or a link to nothing
    Directory,
    Special,     // a device, a FIFO or a socket
    Unreadable,  // a regular file that cannot be opened for reading
    Empty,       // a regular file of no bytes
    Jet,
    Sqlite,
    Encrypted,  // no signature, a whole number of 512-byte units: possibly a store
    Unknown,    // any other regular file: no database file
};

FileKind sniffFile(const QString& path);

// What a file of this st_mode is, for messages: "a folder", "a character device", "a FIFO (named
// pipe)", ... ("a special file" for any other kind that is no regular file).
QString fileTypeName(unsigned mode);

// The error, naming the file and saying what it is, for a path of a kind that holds no database
// a file provider can open: Missing, Directory, Special, Unreadable and Unknown.
Error fileKindError(const QString& path, FileKind kind);

}  // namespace qz7::db
