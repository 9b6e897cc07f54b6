#pragma once

#include <QString>
#include <optional>

namespace qz7::db {

// The server part of a Firebird database name: "host/port:path", "host:path", "[v6]/port:path"
// or "inet://host:port/path". A local path or alias, a Windows drive and the Windows-only
// protocols (xnet://, wnet://, \\host\path) have none.
struct FirebirdServer {
    QString host;
    QString service;  // a port number or service name; 3050 when the name gives none
};
std::optional<FirebirdServer> firebirdServerOf(const QString& database);

// Firebird's client waits without end for a server that accepts the connection and never
// answers: its own limit for that wait (isc_dpb_connect_timeout) is a connect parameter that Qt's
// QIBASE driver cannot pass. So before the driver attaches, a connection of our own sends the
// protocol's opening packet (op_connect) and waits for the server's first answer, the very step
// that limit bounds, for at most timeoutSeconds in all (connect included). Throws db::Error
// naming the server (label) when none comes. A local database, a timeout of 0 and a host that
// cannot be resolved or refuses the connection are left to the driver and its own messages.
void requireFirebirdAnswer(const QString& database, int timeoutSeconds, const QString& label);

}  // namespace qz7::db
