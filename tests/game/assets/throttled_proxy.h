/*
 * Relays each accepted connection to the upstream port on a thread of its own. Requests are passed
 * on unpaced and uncounted, while answers are cut into slices, one every 100 ms, and counted
 * against the hang-up limit. The constructor returns with the listener already open, so port() can
 * be used at once. The destructor raises a stop flag that the accept and relay loops check on
 * every pass, then joins all threads.
 */
#pragma once
// A slow link on loopback: a TCP proxy in front of another local port that passes the answers on at a set
// rate and, when told, hangs up each connection after a set number of answer bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

class ThrottledProxy {
public:
    ThrottledProxy(int upstreamPort, std::size_t bytesPerSecond, std::size_t hangUpAfter = 0)
        : m_UpstreamPort(upstreamPort), m_BytesPerSecond(bytesPerSecond), m_HangUpAfter(hangUpAfter) {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
        sockaddr_in address = loopback(0);
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_Listener, 16);
        socklen_t length = sizeof(address);
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        // Started last, because the thread uses the listener and adds to m_Connections at once.
        m_Thread = std::thread([this] { acceptLoop(); });
    }
    ~ThrottledProxy() {
        m_Stop = true;
        // The accept thread is joined first: after that nobody adds to m_Connections, and it can
        // be walked without a lock.
        m_Thread.join();
        for (auto& worker : m_Connections)
            worker.join();
        ::close(m_Listener);
    }

    int port() const { return m_Port; }
    int connections() const { return m_Accepted.load(); }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void acceptLoop() {
        while (!m_Stop) {
            // The wait ends after 50 ms even without a connection, so that m_Stop is noticed; a
            // blocking accept would hold up the destructor.
            pollfd waiting{m_Listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            int client = ::accept(m_Listener, nullptr, nullptr);
            if (client < 0)
                continue;
            ++m_Accepted;
            m_Connections.emplace_back([this, client] { relay(client); });
        }
    }

    void relay(int client) {
        int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(m_UpstreamPort);
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(server);
            ::close(client);
            return;
        }
        // Answers go out in slices of a tenth of a second's worth.
        const std::size_t slice = std::max<std::size_t>(1, m_BytesPerSecond / 10);
        // At 40 KB/s a slice is 4096 bytes, so a limit of 100 KB is reached after 25 slices, about
        // 2.5 seconds.
        std::vector<char> buffer(slice);
        std::size_t passed = 0;
        auto next = std::chrono::steady_clock::now();
        bool open = true;
        while (open && !m_Stop) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 50) <= 0)
                continue;
            // Hang-ups and errors are handled like data, so that recv reports the end; if they
            // were ignored, poll would return at once again and again.
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
                // A closed peer, an error or a partly sent block ends the connection. MSG_NOSIGNAL
                // keeps a write to a closed socket from killing the test process with SIGPIPE.
                open = n > 0 && ::send(server, buffer.data(), static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
            }
            if (open && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                // The loop goes on only while passed is below the limit, so at least one byte is
                // asked for and the limit is met exactly.
                std::size_t want = slice;
                if (m_HangUpAfter > 0)
                    want = std::min(want, m_HangUpAfter - passed);
                ssize_t n = ::recv(server, buffer.data(), want, 0);
                open = n > 0 && ::send(client, buffer.data(), static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
                passed += n > 0 ? static_cast<std::size_t>(n) : 0;
                open = open && (m_HangUpAfter == 0 || passed < m_HangUpAfter);
                // Counting from the later of the two times means that an idle spell is not made up
                // for by a burst of slices.
                next = std::max(next, std::chrono::steady_clock::now()) + std::chrono::milliseconds(100);
                std::this_thread::sleep_until(next);
            }
        }
        ::close(server);
        ::close(client);
    }

    int m_UpstreamPort;
    std::size_t m_BytesPerSecond;
    // Counts answer bytes of each connection separately; 0 means never hang up.
    std::size_t m_HangUpAfter;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Accepted{0};
    std::thread m_Thread;
    std::vector<std::thread> m_Connections;
};
