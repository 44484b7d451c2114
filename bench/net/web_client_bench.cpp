// Time per request through WebClient vs plain sequential curl transfers, on a loopback server.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <map>
#include <thread>

#include "engine/net/web_client.h"

namespace {

class Server {
public:
    Server() {
        // The digits in the path set the body size: /bytes/1024 answers with 1024 letters.
        m_Server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
        });
        // A worker stays with its connection while that is kept alive, so the pool is well above
        // the six connections a client may open here.
        m_Server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        m_Server.set_tcp_nodelay(true);
        // The system picks a free port. Binding comes before the thread starts, so m_Port is set
        // before anything can ask for a url.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Server() {
        // The thread sits in listen_after_bind until stop is called, so joining first would wait
        // forever.
        m_Server.stop();
        m_Thread.join();
    }
    std::string url(size_t bytes) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + "/bytes/" + std::to_string(bytes);
    }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
};

Server& server() {
    static Server instance;
    return instance;
}

// Holds the curl time per request by body size. The curl benchmark fills it and the WebClient
// benchmark reads it, so the curl one has to run first; it is registered first for that reason.
std::map<long, double>& baselineNsPerRequest() {
    static std::map<long, double> values;
    return values;
}

constexpr int kBATCH = 16;

// The baseline keeps the body too, as every real caller does.
size_t keep(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_CurlSequentialBaseline(benchmark::State& state) {
    const std::string url = server().url(static_cast<size_t>(state.range(0)));
    // One handle serves all requests, which lets curl reuse its connection instead of opening one
    // per transfer.
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kBATCH; ++i) {
            std::string body;
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
            curl_easy_perform(easy);
            benchmark::DoNotOptimize(body.data());
        }
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Every iteration is 16 requests: 10 iterations in 16 ms are 160 requests at 100,000 ns each.
    // A later call for the same size overwrites the value.
    baselineNsPerRequest()[state.range(0)] = ns / (static_cast<double>(state.iterations()) * kBATCH);
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * kBATCH);
}

void BM_WebClientBatch(benchmark::State& state) {
    const std::string url = server().url(static_cast<size_t>(state.range(0)));
    engine::net::WebClient::Settings settings;
    settings.m_DeliverOnPoll = true;
    settings.m_MaxConnectionsPerHost = state.range(1);
    engine::net::WebClient client(settings);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The whole batch is sent before any waiting, so the connection limit decides how much can
        // run in parallel.
        std::vector<engine::net::WebRequestHandle> handles;
        for (int i = 0; i < kBATCH; ++i) {
            handles.push_back(client.send(engine::net::WebRequest::get(url)));
        }
        int done = 0;
        while (done < kBATCH) {
            client.poll();
            done = static_cast<int>(
                std::count_if(handles.begin(), handles.end(), [](auto& h) { return h.isDone(); }));
            if (done < kBATCH) {
                // The pause keeps the wait from spinning on a core. A batch may be noticed as
                // finished at least that much late, which is included in the time.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        (static_cast<double>(state.iterations()) * kBATCH);
    // Without a stored baseline, for example when a filter skips the curl runs, the counter is
    // left out. A value below 1 means WebClient took less time per request.
    if (auto base = baselineNsPerRequest().find(state.range(0)); base != baselineNsPerRequest().end()) {
        state.counters["vs_baseline"] = ns / base->second;
    }
    state.SetItemsProcessed(state.iterations() * kBATCH);
}

}  // namespace

BENCHMARK(BM_CurlSequentialBaseline)->Arg(1024)->Arg(1 << 20)->UseRealTime();
// Four runs: each body size with one and with six connections. Real time is used because waiting
// and work on other threads would not show in this thread's CPU time.
BENCHMARK(BM_WebClientBatch)->ArgsProduct({{1024, 1 << 20}, {1, 6}})->UseRealTime();
BENCHMARK_MAIN();
