#pragma once

namespace qz7::test {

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

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace qz7::test
