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
    socklen_t size = sizeof address;
    const bool listening = fd_ >= 0 &&
                           ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                           ::listen(fd_, 64) == 0 &&
                           ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (!listening) {
        const std::string reason = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        throw std::runtime_error("no loopback port to listen on: " + reason);
    }
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
    ::close(fd_);
}

}  // namespace qz7::test
