/*
 * Takes the host and port out of a Firebird database name and tests over its own socket whether
 * that server answers in time. requireFirebirdAnswer resolves the host and tries its addresses in
 * turn through askAddress, which connects, sends the opening packet and waits for a reaction. One
 * deadline is shared by the addresses and by the waits within each, so a further address does not
 * get a fresh allowance. A timeout raises an error; an answer or a failed connection just returns.
 */
#include "FirebirdProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QtEndian>
#include <cerrno>

#include "Error.h"
#include "ErrorCodes.h"

namespace qz7::db {

namespace {

const QString kDefaultService = QStringLiteral("3050");

// "host", "host/port" or "[v6 address]/port", the part before the path's ':'.
FirebirdServer splitHostPart(const QString& part, QChar portMark) {
    QString host = part;
    QString service;
    const int close = host.startsWith(u'[') ? host.indexOf(u']') : -1;
    // The search starts at the ']' so that the colons of a v6 address are not taken for the port
    // mark. "[::1]/3051" has its bracket at 4 and its mark at 5, which gives the host ::1 and the
    // service 3051.
    const int mark = host.indexOf(portMark, close < 0 ? 0 : close);
    if (mark >= 0) {
        service = host.mid(mark + 1);
        host.truncate(mark);
    }
    if (close >= 0) host = host.mid(1, close - 1);
    return {host, service.isEmpty() ? kDefaultService : service};
}

bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

// The protocol's numbers (XDR: every value a big-endian 32-bit word).
constexpr quint32 kOpConnect = 1;
constexpr quint32 kOpAttach = 19;
constexpr quint32 kConnectVersion3 = 3;
constexpr quint32 kArchGeneric = 1;
constexpr quint32 kProtocolVersion10 = 10;
constexpr quint32 kPtypeRpc = 2;
constexpr quint32 kPtypeLazySend = 5;

void putWord(QByteArray& packet, quint32 value) {
    // The bytes are appended as they lie in memory, so they must be swapped first: 19 goes out as
    // 00 00 00 13.
    const quint32 big = qToBigEndian(value);
    packet.append(reinterpret_cast<const char*>(&big), sizeof big);
}

// op_connect offering protocol 10 alone, without user data: every server since InterBase 6
// answers it at once, accepting or refusing; what it answers does not matter here.
QByteArray connectPacket() {
    QByteArray packet;
    for (quint32 word : {kOpConnect, kOpAttach, kConnectVersion3, kArchGeneric})
        putWord(packet, word);
    putWord(packet, 0);  // the database name: none
    // This count must agree with the number of five-word groups written at the end.
    putWord(packet, 1);  // one protocol offered
    putWord(packet, 0);  // the user data: none
    for (quint32 word : {kProtocolVersion10, kArchGeneric, kPtypeRpc, kPtypeLazySend, 1u})
        putWord(packet, word);
    return packet;
}

// Owns the descriptor and closes it on every way out of askAddress; a copy would close it twice.
// The socket does not block, which leaves the waiting to poll and its deadline.
class Socket {
public:
    explicit Socket(const addrinfo& address)
        : fd_(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                       address.ai_protocol)) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

enum class Wait { Ready, TimedOut, Failed };

Wait waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        // The remaining time is taken anew on each pass, so a signal that interrupts poll does not
        // lengthen the wait. Once the deadline has passed it is 0 and poll returns at once.
        const int ready = ::poll(&entry, 1, static_cast<int>(deadline.remainingTime()));
        if (ready > 0) return Wait::Ready;
        if (ready == 0) return Wait::TimedOut;
        if (errno != EINTR) return Wait::Failed;
    }
}

// Connects and waits for the server's first bytes (or its close): TimedOut when the deadline
// passes first, Failed when this address cannot be reached.
Wait askAddress(const addrinfo& address, const QDeadlineTimer& deadline) {
    Socket socket(address);
    if (socket.fd() < 0) return Wait::Failed;
    if (::connect(socket.fd(), address.ai_addr, address.ai_addrlen) != 0) {
        // EINPROGRESS is the normal result for a socket that does not block; a connection made at
        // once skips this block.
        if (errno != EINPROGRESS) return Wait::Failed;
        const Wait connected = waitFor(socket.fd(), POLLOUT, deadline);
        if (connected != Wait::Ready) return connected;
        // Being writable only says that the attempt has ended. SO_ERROR tells whether it
        // succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return Wait::Failed;
    }
    const QByteArray packet = connectPacket();
    // A few dozen bytes always fit an empty socket's send buffer.
    if (::send(socket.fd(), packet.constData(), packet.size(), MSG_NOSIGNAL) != packet.size())
        return Wait::Failed;
    return waitFor(socket.fd(), POLLIN, deadline);
}

}  // namespace

std::optional<FirebirdServer> firebirdServerOf(const QString& database) {
    const QString name = database.trimmed();
    // These must be ruled out first, since the search for ':' below would take "xnet" for a host.
    if (startsWithAny(name, {"xnet://", "wnet://", "\\\\"})) return std::nullopt;
    for (const char* scheme : {"inet://", "inet4://", "inet6://"}) {
        if (!name.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) continue;
        const QString rest = name.mid(int(qstrlen(scheme)));
        return splitHostPart(rest.left(rest.indexOf(u'/')), u':');
    }
    // A single letter before ':' counts as a drive, so "C:\data\x.fdb" is local and a host name of
    // one letter is not recognized in this form.
    const bool drive = name.size() >= 2 && name.at(0).isLetter() && name.at(1) == u':';
    const int close = name.startsWith(u'[') ? name.indexOf(u']') : -1;
    const int colon = name.indexOf(u':', close < 0 ? 0 : close);
    if (drive || colon <= 0) return std::nullopt;
    return splitHostPart(name.left(colon), u'/');
}

void requireFirebirdAnswer(const QString& database, int timeoutSeconds, const QString& label) {
    const std::optional<FirebirdServer> server = firebirdServerOf(database);
    if (!server || timeoutSeconds <= 0) return;
    const QDeadlineTimer deadline(timeoutSeconds * 1000LL);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(server->host.toUtf8().constData(), server->service.toUtf8().constData(),
                      &hints, &found) != 0)
        return;
    Wait answer = Wait::Failed;
    // Only Failed leads to the next address. A timeout has used up the shared deadline, and any
    // answer settles the question.
    for (const addrinfo* address = found; address && answer == Wait::Failed;
         address = address->ai_next)
        answer = askAddress(*address, deadline);
    ::freeaddrinfo(found);
    // The address list is already freed here, so the throw does not leak it.
    if (answer == Wait::TimedOut)
        throw Error(errc::kServerTimeout,
                    QStringLiteral("%1 did not answer within %2 s (Connect Timeout).")
                        .arg(label)
                        .arg(timeoutSeconds),
                    QStringLiteral("QIBASE %1").arg(label));
}

}  // namespace qz7::db
