/*
 * Runs requests without a real server and lets a test decide when and how they are answered. A
 * test usually calls SetStatus and SignIn, sends a request, inspects the recorded call and then
 * answers it, which steps the game so that the waiting routine can finish. One recording
 * environment is shared by the network manager and the data manager, so ticks, notices and popups
 * meet in one place.
 */
#pragma once
// A headless game with a NetworkManager on a scripted function service, and a signed-in player.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "engine/testing/headless_game.h"
#include "game/server/network_manager.h"
#include "game/user/data_manager.h"
#include "tests/game/server/recording_server_environment.h"
#include "tests/game/server/scripted_functions.h"

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data manager is a singleton, so it is disposed before and after a test to keep
        // records from leaking into the next.
        DataManager::Dispose();
        m_Environment = std::make_shared<RecordingServerEnvironment>();
        DataManager::Instance().SetEnvironment(m_Environment);
        m_Network = engine::GameObject::create("NetworkManager")->addComponent<NetworkManager>();
        m_Network->SetEnvironment(m_Environment);
        m_Network->SetFunctionService(&m_Functions);
    }
    void TearDown() override { DataManager::Dispose(); }

    DataManager& Data() { return DataManager::Instance(); }

    void SetStatus(std::int64_t dt = 1'000'000) {
        Data().SetServerData(*engine::json::parse(
            R"({"DT": )" + std::to_string(dt) +
            R"(, "PLATFORM": {"AOS": {"VERSION": {"1": {"VERSION_CODE": 8, "SERVER_VERSION": 3}}}}})"));
    }
    void SignIn(const std::string& record) {
        m_Environment->m_Uuid = "u1";
        Data().SetUserData(*engine::json::parse(record), SettingData::kLOGIN_TYPE::Guest);
        // Signing in may raise notices of its own; clearing them leaves the tests with later ones.
        m_Environment->m_Notices.clear();
    }
    // The last call's argument as a document.
    engine::json::Value LastArgument() {
        EXPECT_FALSE(m_Functions.m_Calls.empty());
        return *engine::json::parse(m_Functions.m_Calls.back().m_Argument);
    }
    // Answers the last call and lets the routine pick the answer up.
    void AnswerLast(const std::string& text) {
        // Needs a recorded call: with none, size() - 1 would wrap round.
        m_Functions.answer(m_Functions.m_Calls.size() - 1, text);
        m_Game.step(2);
    }

    engine::HeadlessGame m_Game;
    ScriptedFunctions m_Functions;
    std::shared_ptr<RecordingServerEnvironment> m_Environment;
    NetworkManager* m_Network = nullptr;
};
