#pragma once

#include <QString>
#include <vector>

namespace qz7::test {

// A connection text that reaches a server, and the name an error gives that server by.
struct ServerTarget {
    QString kind;
    QString text;
    QString named;
};

// A server that takes connections and never says a word: a socket listening on a free loopback
// port that never calls accept(). The kernel completes each connection from the backlog, so a
// client is connected and then waits for an answer that never comes. Throws std::runtime_error
// when no port can be had.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }
    // A text for each kind of server and its providers' spellings (PostgreSQL, MariaDB,
    // Firebird by name and by URL, SQL Server through FreeTDS, PostgreSQL through ODBC), all
    // reaching this listener, with the password Secret7 and a Connect Timeout of 2 s.
    std::vector<ServerTarget> targets() const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace qz7::test
