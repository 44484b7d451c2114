/*
 * Answers requests on a thread of its own while the test steps frames on another. The handler
 * counts the request, copies the override for its path, if there is one, and then builds the
 * answer from that copy or from the file. The mutex guards the two maps, which the test changes
 * and reads while the server runs. Construction returns once the server is listening, and
 * destruction stops it and joins the thread.
 */
#pragma once
// A content server on loopback for one test: serves the files of a folder under /content/, counts requests
// per path, and can be told to answer a path with an error, a different body, or a cut-off body.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

class ContentServer {
public:
    // The fields are tried in order: a status other than 200 wins, then an endless stream, then
    // the body or file. The cut applies to whichever of those two was chosen.
    struct Override {
        int m_Status = 200;
        std::optional<std::string> m_Body;  // instead of the file
        std::size_t m_CutAfter = 0;         // announce the whole length, send this many bytes, hang up
        bool m_Endless = false;             // stream without end (no length)
    };

    explicit ContentServer(std::filesystem::path root) : m_Root(std::move(root)) {
        m_Server.Get(R"(/content/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // A request for `/content/AOS/1/bg` gives `AOS/1/bg`, the form of path that `set` and
            // `hits` expect.
            std::string rel = req.matches[1];
            Override over;
            {
                // The lock covers only the lookup. Working on a copy lets a long answer run
                // without blocking the test's calls to `set` or `hits`.
                std::lock_guard lock(m_Mutex);
                // Counted before the override is applied, so refused and cut-off requests count as
                // well.
                ++m_Hits[rel];
                if (auto it = m_Overrides.find(rel); it != m_Overrides.end())
                    over = it->second;
            }
            if (over.m_Status != 200) {
                res.status = over.m_Status;
                res.set_content("no", "text/plain");
                return;
            }
            if (over.m_Endless) {
                res.set_chunked_content_provider("application/octet-stream",
                                                 [](size_t, httplib::DataSink& sink) {
                                                     std::string piece(65536, 'z');
                                                     // Called again and again until the write fails,
                                                     // which happens once the client has closed the
                                                     // connection.
                                                     return sink.write(piece.data(), piece.size());
                                                 });
                return;
            }
            std::string body;
            if (over.m_Body) {
                body = *over.m_Body;
            } else {
                std::ifstream in(m_Root / rel, std::ios::binary);
                if (!in || rel.find("..") != std::string::npos) {
                    res.status = 404;
                    return;
                }
                std::ostringstream ss;
                ss << in.rdbuf();
                body = ss.str();
            }
            if (over.m_CutAfter > 0) {
                // The provider runs after this handler has returned, so it needs a shared copy
                // that outlives the local `body`.
                auto shared = std::make_shared<std::string>(body);
                std::size_t cut = over.m_CutAfter;
                res.set_content_provider(shared->size(), "application/octet-stream",
                                         [shared, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                             // With a cut of 100 and a longer body, the first call
                                             // sends bytes 0 to 99. The next starts at offset 100
                                             // and returns false, which drops the connection short
                                             // of the announced length.
                                             if (offset >= cut)
                                                 return false;
                                             sink.write(shared->data() + offset,
                                                        std::min(cut, shared->size()) - offset);
                                             return true;
                                         });
                return;
            }
            res.set_content(body, "application/octet-stream");
        });
        m_Server.set_keep_alive_timeout(1);
        // One request per connection, so no worker is left waiting on an idle connection when the
        // server stops.
        m_Server.set_keep_alive_max_count(1);
        // Any free port will do, so servers can run side by side. Binding before the thread starts
        // means the port is known when `baseUrl` is first called.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // Without this wait, a server destroyed at once could call `stop` before listening has
        // begun, and the join might then not end.
        while (!m_Server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentServer() {
        // Makes the listening call return, which lets the join finish; the members the handler
        // uses are destroyed only after that.
        m_Server.stop();
        m_Thread.join();
    }

    int port() const { return m_Port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/content/"; }
    void set(const std::string& path, Override over) {
        std::lock_guard lock(m_Mutex);
        m_Overrides[path] = std::move(over);
    }
    void clearOverrides() {
        std::lock_guard lock(m_Mutex);
        m_Overrides.clear();
    }
    int hits(const std::string& path) {
        std::lock_guard lock(m_Mutex);
        // A path that was not requested gives 0; the lookup adds it to the map, so this method
        // cannot be const.
        return m_Hits[path];
    }
    void resetHits() {
        std::lock_guard lock(m_Mutex);
        m_Hits.clear();
    }

private:
    std::filesystem::path m_Root;
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::map<std::string, Override> m_Overrides;
    std::map<std::string, int> m_Hits;
};
