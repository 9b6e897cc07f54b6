#pragma once

#include <QString>
#include <QStringList>

#include "Connection.h"
#include "ConnectionText.h"
#include "FileKind.h"

namespace qz7::db {

// Opens the backend that the text's provider names. Store connections are kept open for reuse
// inside the process: a connection released by its last user goes back to an idle pool and the
// next open of the same text takes it without paying the key derivation again.
// Throws db::Error: unreadable text, unknown provider, missing Data Source, missing file, a
// folder, device or FIFO, a file that is no database (FileKind.h), a damaged Access/Jet file,
// wrong password, server that refuses.
ConnectionPtr open(const QString& connectionText);

// Opens without the pool: a connection of its own that is closed when released.
ConnectionPtr openUnpooled(const QString& connectionText);

// Closes every idle pooled connection (before files are replaced, and at the end of tests).
void closeIdleConnections();

// Provider names that open() accepts, for messages and the data-link prompt.
QStringList supportedProviders();

// The file a connection text opens: its Data Source when the provider opens files or when it
// names an existing file (a local Firebird database), so that outputs can be kept from replacing
// it; empty for servers and for a text that cannot be read (opening it reports why).
QString sourceFile(const QString& connectionText);

}  // namespace qz7::db
