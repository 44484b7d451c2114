#include "tests/backend/http/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace backend::testing {

RawConnection::RawConnection(int port, const std::string& from) {
    m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Socket < 0)
        return;
    // The port stays 0, so bind fixes only the source address and the kernel picks a free port.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(m_Socket, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(m_Socket);
        m_Socket = -1;
    }
}

RawConnection::~RawConnection() {
    if (m_Socket >= 0)
        ::close(m_Socket);
}

bool RawConnection::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes writing to a closed peer return an error instead of raising SIGPIPE,
        // which would end the test process. One call may take only part of the data, hence the
        // loop.
        ssize_t n = ::send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string RawConnection::readAll(int seconds) {
    return read(seconds, false);
}

std::string RawConnection::read(int seconds, bool untilHeaders) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[16384];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{m_Socket, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // At least 1 ms, because poll takes a negative timeout as a wait without end.
        if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(1, left.count()))) <= 0)
            continue;
        ssize_t n = ::recv(m_Socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
        // Searches all that has arrived, so a blank line split between two reads is still found.
        if (untilHeaders && out.find("\r\n\r\n") != std::string::npos)
            break;
    }
    return out;
}

int RawConnection::readStatus(int seconds) {
    const std::string answer = read(seconds, true);
    int status = 0;
    // The skipped minor version is not counted, so 1 means that the status was read.
    if (std::sscanf(answer.c_str(), "HTTP/1.%*d %d", &status) != 1)
        return 0;
    return status;
}

bool RawConnection::closedByPeer() {
    char byte;
    // Peeking leaves the byte in place for a later read.
    ssize_t n = ::recv(m_Socket, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

std::string requestHead(const std::string& method, const std::string& path, const std::string& headers) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

}  // namespace backend::testing
