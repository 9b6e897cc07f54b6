/*
 * Opens a loopback socket on a port the kernel picks and builds connection texts that lead clients
 * to it. The constructor either ends with a listening socket and its port or throws, so the texts
 * can rely on port_.
 */
#include "SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qz7::test {

SilentListener::SilentListener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which makes the kernel choose a free one. getsockname
    // then overwrites address with the real port, so it has to come after bind.
    socklen_t size = sizeof address;
    const bool listening = fd_ >= 0 &&
                           ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                           ::listen(fd_, 64) == 0 &&
                           ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (!listening) {
        // The reason is taken before close(), which may change errno.
        const std::string reason = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        throw std::runtime_error("no loopback port to listen on: " + reason);
    }
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
    ::close(fd_);
}

// The port is spelled as each provider expects it: a Port key, a slash or colon after the host, or
// a comma for SQL Server. The ODBC target is named without its port, unlike the others.
std::vector<ServerTarget> SilentListener::targets() const {
    const QString port = QString::number(port_);
    const QString login = QStringLiteral(";User ID=u;Password=Secret7;Connect Timeout=2");
    const QString server = QStringLiteral("127.0.0.1:") + port + QStringLiteral("/erp");
    const QString database = QStringLiteral(";Initial Catalog=erp") + login;
    return {
        {"PostgreSQL", "Provider=PostgreSQL;Data Source=127.0.0.1;Port=" + port + database, server},
        {"MariaDB", "Provider=MariaDB;Data Source=127.0.0.1;Port=" + port + database, server},
        {"Firebird", "Provider=Firebird;Data Source=127.0.0.1/" + port + ":/srv/erp.fdb" + login,
         "127.0.0.1/" + port + ":/srv/erp.fdb"},
        {"Firebird by URL",
         "Provider=IBProvider;Data Source=inet://127.0.0.1:" + port + "//srv/erp.fdb" + login,
         "inet://127.0.0.1:" + port + "//srv/erp.fdb"},
        {"SQL Server through FreeTDS", "Provider=SQLOLEDB;Data Source=127.0.0.1," + port + database,
         server},
        {"PostgreSQL through ODBC",
         "Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + port +
             ";Database=erp;Uid=u;Pwd=Secret7;Connect Timeout=2",
         "127.0.0.1/erp"},
    };
}

}  // namespace qz7::test
