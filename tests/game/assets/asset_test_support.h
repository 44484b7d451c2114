/*
 * Gives asset tests two temporary folders, one whose content is served and one the game writes to,
 * plus a frame loop that runs without a window. A derived fixture fills `m_Fixture`, starts the
 * server, then steps frames through `Pump` or `Settle` until the managers have reported. The
 * managers are singletons shared by the whole process, so `SetUp` and `TearDown` reset them and
 * the environment around each test.
 */
#pragma once
// A headless frame loop with the asset environment pointed at fresh folders and a loopback content server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "content_fixture.h"
#include "content_server.h"
#include "engine/res/resources.h"
#include "engine/testing/headless_game.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bundle_manager.h"
#include "game/assets/packet_manager.h"
#include "game/tables/asset_bundle_setting.h"

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        // The random number keeps the folders of different tests and runs apart.
        m_Path = std::filesystem::temp_directory_path() / ("story-assets-test-" + std::to_string(rd()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is set before the reload so that the settings are read from this package.
        engine::Resources::setRoot(STORY_TEST_SOURCE_DIR "/content/package");
        AssetBundleSetting::Reload();
        AssetEnvironment::Reset();
        AssetEnvironment::Configure(nullptr, m_Data.path());
        m_Fixture.m_Root = m_Content.path();
        m_Game = std::make_unique<engine::HeadlessGame>();
    }
    void TearDown() override {
        // A test may end without having used a manager, so each is disposed of only if it exists.
        // Both go while the game and the server are still there, and the environment they work
        // with is reset last.
        if (BundleManager::HasInstance())
            BundleManager::Instance()->DisposeObject();
        if (PacketManager::HasInstance())
            PacketManager::Instance()->DisposeObject();
        m_Game.reset();
        m_Server.reset();
        AssetEnvironment::Reset();
    }

    void Serve() { m_Server = std::make_unique<ContentServer>(m_Content.path()); }
    // Serves three small bundles: "atlas", "bg" and "scripts" (whose tables say {"v":1}).
    void ServeThreeBundles() {
        m_Fixture.add("atlas", {{"Atlas/a.json", std::string(1000, 'a')}});
        m_Fixture.add("bg", {{"Textures/BG/room.json", std::string(2000, 'b')}});
        m_Fixture.add("scripts", {{"Scripts/VALUE.json", "{\"v\":1}"}});
        m_Fixture.write();
        Serve();
    }

    // Steps frames (with a short real sleep, the network is real) until `done` holds; false after `seconds`.
    bool Pump(const std::function<bool()>& done, double seconds = 15.0) {
        // The condition is tested before the clock, so one that already holds returns true without
        // a step. The steady clock is not moved by changes to the system time.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_Game->step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Frames until the queue has been idle for a few frames.
    void Settle() {
        // Counts idle checks in a row: a busy one sets the count back to 0, and the sixth idle one
        // ends the wait. An idle queue therefore costs five steps. The result of `Pump` is
        // dropped, so a queue still busy at the time limit shows up only in the caller's
        // expectations.
        int idle = 0;
        Pump([&] {
            bool busy = PacketManager::HasInstance() && (PacketManager::Instance()->IsDownloading() ||
                                                         PacketManager::Instance()->QueueCount() > 0);
            idle = busy ? 0 : idle + 1;
            return idle > 5;
        });
    }

    std::filesystem::path CacheFile(const std::string& name) {
        auto entry = std::find_if(m_Fixture.m_Bundles.begin(), m_Fixture.m_Bundles.end(),
                                  [&](const auto& b) { return b.first == name; });
        (void)entry;
        // The file name is the hash of the bundle as it is now in the served folder, so after a
        // change and a new write this names the new version, not the old one. The bundle must have
        // been written before the call.
        return m_Data.path() / "bundles" / name /
               engine::bundle::hashFile(m_Fixture.folder() / name)->toHex();
    }

    // Members are destroyed in reverse order, so the folders outlive the server and the game that
    // use them.
    TempFolder m_Content;
    TempFolder m_Data;
    ContentFixture m_Fixture;
    std::unique_ptr<ContentServer> m_Server;
    std::unique_ptr<engine::HeadlessGame> m_Game;
};
