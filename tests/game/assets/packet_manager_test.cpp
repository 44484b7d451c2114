/*
 * Drives the PacketManager queue frame by frame and compares what happened with an expected order.
 * The fake requests write start, end and dispose lines into a vector owned by the test, so the
 * order in which the queue runs, completes and disposes them can be read off afterwards. The bytes
 * test sends requests to the fixture's server instead and pumps until both have answered. Busy and
 * idle are observed through the OnConnect event, which passes true for busy and false for idle.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "game/assets/bytes_packet.h"

namespace {

// A request that finishes after a given number of frames and records when it ran.
class CountingPacket : public BasedPacket {
public:
    CountingPacket(std::vector<std::string>& log, std::string name, int frames, bool abort = false)
        : m_Log(log), m_Name(std::move(name)), m_Frames(frames), m_Abort(abort) {}
    engine::Routine Execute(Action done) override {
        m_Log.push_back("start " + m_Name);
        // With 0 frames the loop never awaits, so the request runs from start to done() without
        // giving up the frame.
        for (int i = 0; i < m_Frames; ++i)
            co_await engine::NextFrame{};
        if (m_Abort) {
            // The callback runs after the packets are disposed ("aborted" comes last in the
            // expected log), so it must not reach the log through this. Capturing the local
            // reference binds to the test's vector itself, which outlives the coroutine.
            auto& log = m_Log;
            PacketManager::Instance()->ResDownloadError([&log] { log.push_back("aborted"); });
            co_return;
        }
        m_Log.push_back("end " + m_Name);
        done();
    }
    void DisposePacket() override { m_Log.push_back("dispose " + m_Name); }

private:
    // Held by reference, so a test must keep its vector alive until its requests are disposed.
    std::vector<std::string>& m_Log;
    std::string m_Name;
    int m_Frames;
    bool m_Abort;
};

class PacketManagerTest : public AssetTest {};

TEST_F(PacketManagerTest, RunsOneRequestAtATimeInOrderAndReportsBusyAndIdle) {
    std::vector<std::string> log;
    std::vector<bool> connects;
    [[maybe_unused]] auto sub = PacketManager::OnConnect.subscribe([&](bool c) { connects.push_back(c); });
    auto* queue = PacketManager::Instance();
    queue->AddPacket(std::make_shared<CountingPacket>(log, "a", 2));
    queue->AddPacket(std::make_shared<CountingPacket>(log, "b", 0));
    m_Game->step(10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"start a", "end a", "dispose a", "start b", "end b", "dispose b"}));
    // One true for each request started and a single false once the queue is empty; there is no
    // idle report between a and b.
    EXPECT_EQ(connects, (std::vector<bool>{true, true, false}));
    PacketManager::OnConnect.unsubscribe(sub);
}

// Requests that finish at once (a cached bundle opened) do not cost a frame each: they all run in the frame
// they were queued for, in order, until one waits; that one holds the rest until it is done.
TEST_F(PacketManagerTest, RequestsThatFinishAtOnceRunInOneFrameUntilOneWaits) {
    std::vector<std::string> log;
    auto* queue = PacketManager::Instance();
    for (const char* name : {"a", "b", "c"})
        queue->AddPacket(std::make_shared<CountingPacket>(log, name, 0));
    queue->AddPacket(std::make_shared<CountingPacket>(log, "waits", 2));
    queue->AddPacket(std::make_shared<CountingPacket>(log, "d", 0));
    m_Game->step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "end a", "dispose a", "start b", "end b", "dispose b",
                                             "start c", "end c", "dispose c", "start waits"}));
    EXPECT_TRUE(queue->IsDownloading());
    // The running request counts until it is done: "waits" and "d" make 2.
    EXPECT_EQ(queue->QueueCount(), 2u);
    m_Game->step(5);
    EXPECT_EQ(log.back(), "dispose d");
    EXPECT_EQ(queue->QueueCount(), 0u);
}

TEST_F(PacketManagerTest, AnAbortDropsEveryWaitingRequestAndTheQueueCarriesOnAfterwards) {
    std::vector<std::string> log;
    auto* queue = PacketManager::Instance();
    queue->AddPacket(std::make_shared<CountingPacket>(log, "a", 1, true));
    queue->AddPacket(std::make_shared<CountingPacket>(log, "b", 0));
    queue->AddPacket(std::make_shared<CountingPacket>(log, "c", 0));
    m_Game->step(5);
    // There is no "end a", because an aborting request never calls done(). b and c are disposed
    // without having started, and the callback runs after the last disposal.
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "dispose a", "dispose b", "dispose c", "aborted"}));
    EXPECT_EQ(queue->QueueCount(), 0u);
    EXPECT_FALSE(queue->IsDownloading());
    log.clear();
    queue->AddPacket(std::make_shared<CountingPacket>(log, "d", 0));
    m_Game->step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start d", "end d", "dispose d"}));
}

TEST_F(PacketManagerTest, BytesRequestsAnswerBytesOrTheErrorText) {
    m_Fixture.add("x", {{"a.txt", "hello"}});
    m_Fixture.write();
    Serve();
    struct Answer {
        std::string m_Error, m_Bytes;
        bool m_Done = false;
    };
    // The result callbacks write into these by reference, so they must outlive both requests.
    Answer good, bad;
    auto make = [](std::string url, Answer& answer) {
        auto packet = std::make_shared<BytesPacket>();
        packet->m_Path = std::move(url);
        packet->m_Result = [&answer](const std::string& e, const std::string& b) { answer = {e, b, true}; };
        return packet;
    };
    PacketManager::Instance()->AddPacket(make(m_Server->baseUrl() + "AOS/1/BundleData.json", good));
    PacketManager::Instance()->AddPacket(make(m_Server->baseUrl() + "AOS/1/missing", bad));
    ASSERT_TRUE(Pump([&] { return good.m_Done && bad.m_Done; }));
    EXPECT_TRUE(good.m_Error.empty());
    EXPECT_NE(good.m_Bytes.find("MANIFEST_NAME"), std::string::npos);
    EXPECT_FALSE(bad.m_Error.empty());
    EXPECT_TRUE(bad.m_Bytes.empty());
}

TEST_F(PacketManagerTest, DisposalRaisesIdleAndDropsSubscribers) {
    int idle = 0, raised = 0;
    [[maybe_unused]] auto sub = PacketManager::OnConnect.subscribe([&](bool c) { c ? ++raised : ++idle; });
    PacketManager::Instance()->DisposeObject();
    EXPECT_EQ(idle, 1);
    // Raised by hand after the disposal: the subscriber got the one false but no longer hears
    // this, so raised stays 0.
    PacketManager::OnConnect.raise(true);
    EXPECT_EQ(raised, 0);
}

}  // namespace
