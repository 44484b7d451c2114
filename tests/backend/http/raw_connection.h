#pragma once
// A bare TCP connection to a loopback server, for requests no ordinary HTTP client would send.
#include <string>

namespace backend::testing {

class RawConnection {
public:
    // `from` is the local loopback address to connect from (any of 127.0.0.0/8), so a test can play
    // many peers.
    RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_Socket >= 0; }
    // False once the peer no longer takes data (closed or reset).
    bool send(const std::string& bytes);
    // Reads until the peer closes or `seconds` pass; returns what arrived.
    std::string readAll(int seconds);
    // The status of the first answer that arrives within `seconds` (0 when none did).
    int readStatus(int seconds);
    // True when the peer has closed: a read would give end-of-stream now (never waits).
    bool closedByPeer();

private:
    std::string read(int seconds, bool untilHeaders);
    int m_Socket = -1;
};

// "POST /path" (or another method) with the given extra header lines ("Name: value\r\n" each), no body.
std::string requestHead(const std::string& method, const std::string& path, const std::string& headers);

}  // namespace backend::testing
