/*
 * Each test gets a fresh game whose server calls, sounds, toasts and story entries end in
 * containers it can inspect. SetUp builds the content bundle, the managers, the templates and
 * pools, and then the user data and network on one shared environment. A test describes its player
 * with SetPlayer, pushes a screen, reads what the screen sent with LastRequest and resolves that
 * call with Answer or Fail, which also run frames so the screen can react. The static observers
 * and links capture the fixture, so TearDown has to unhook them before the fixture goes away.
 */
#pragma once
// A headless game with the demo content's tables and texts, the screen stack and the shared popups, the
// lobby's and the episode list's templates, a network manager on a scripted function service, and a
// player's record built from a few facts. Effects, toasts and director entries are recorded.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/common/ui_asset_direction.h"
#include "game/screens/episode/episode_templates.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/lobby_templates.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"
#include "tests/game/server/recording_server_environment.h"
#include "tests/game/server/scripted_functions.h"
#include "tests/game/tables/package_fixture.h"

// Reads in binary mode so the bytes reach the parser unchanged. A file that cannot be opened gives
// an empty string, not an error. An absolute argument replaces the source directory when the paths
// are joined, which lets SetUp pass the directory iterator's entries straight in when
// STORY_TEST_SOURCE_DIR is absolute.
inline std::string ReadSourceFile(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(STORY_TEST_SOURCE_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a player's record holds, in the server's keyed form.
struct PlayerFacts {
    int scene = 1;
    int round = 1;
    // The first number of a pair becomes a JSON key in SetPlayer, so a repeated one overwrites the
    // earlier entry.
    std::vector<std::pair<int, int>> clears;    // INDEX, ROUND
    std::vector<std::pair<int, int>> items;     // ITEM_CODE, QTY
    std::vector<std::pair<int, int>> critical;  // INDEX, success 0/1
    std::string name = "Mina";
    int tutorial = 1;
    int clothes = 0;
    int rewardScene = 0;
    std::int64_t attendanceDT = 0;
    std::int64_t review = 0;
};

struct ScreenFixture : PackageFixture {
    // Built on the game's app, so it is reset before the base fixture tears the game down.
    std::unique_ptr<engine::ui::UiSystem> ui;
    std::shared_ptr<RecordingServerEnvironment> environment;
    ScriptedFunctions functions;
    // Not owned here: the component belongs to the game object made in SetUp.
    NetworkManager* network = nullptr;
    std::vector<kSFX> effects;
    std::vector<int> toasts;
    std::vector<int> entered;  // indexes given to the director's entry by index
    int enterNext = 0;         // entries of the next episode from the lobby
    // The success callback of the latest story entry, kept but not run, so a test decides when the
    // entry succeeds.
    Action lastEnterSuccess;

    void SetUp() override {
        PackageFixture::SetUp();
        std::map<std::string, std::string> scripts;
        const std::filesystem::path dir =
            std::filesystem::path(STORY_TEST_SOURCE_DIR) / "content/bundles/scripts/Scripts";
        // Keys take the form "Scripts/NAME.json", the same form the STRING_SERVER lookup below
        // uses.
        for (const auto& file : std::filesystem::directory_iterator(dir))
            if (file.path().extension() == ".json")
                scripts["Scripts/" + file.path().filename().string()] = ReadSourceFile(file.path());
        MakeScriptsBundle(scripts);
        ui = std::make_unique<engine::ui::UiSystem>(game->app());
        TableManager::Instance()->LoadDefaultBundles();
        TextManager::Instance()->LoadJson(scripts["Scripts/STRING_SERVER.json"], false, true);
        TextManager::Instance()->LoadJson(ReadSourceFile("content/package/Scripts/STRING_LOCAL.json"), true,
                                          true);

        // The tagged root is made first because both managers are initialised with that tag.
        auto* root = engine::GameObject::create("UIRoot");
        root->setTag("UIRoot");
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
        RegisterCommonTemplates();
        RegisterLobbyTemplates();
        RegisterEpisodeTemplates();
        // The pools are created by path, after the three Register calls have supplied the
        // templates.
        PoolManager::Instance()->Create<UIPopUp>(Constants::kPATH_UI_POPUP, 1);
        PoolManager::Instance()->Create<UIToast>(Constants::kPATH_UI_TOAST, 1);
        PoolManager::Instance()->Create<UIAssetDirection>(Constants::kPATH_UI_ASSET_DIRECTION, 1);

        // Drops a data manager left by an earlier test, so the environment is set on a new
        // instance.
        DataManager::Dispose();
        environment = std::make_shared<RecordingServerEnvironment>();
        environment->m_Uuid = "u1";
        DataManager::Instance().SetEnvironment(environment);
        network = engine::GameObject::create("NetworkManager")->addComponent<NetworkManager>();
        network->SetEnvironment(environment);
        network->SetFunctionService(&functions);
        // DT gives the server time the tests count from, 1,000,000 ms, and is set once the data
        // manager and the network share one environment.
        DataManager::Instance().SetServerData(*engine::json::parse(
            R"({"DT": 1000000, "REVIEW_VERSION": 0, "PLATFORM": {"AOS": {"VERSION": {"1": {"VERSION_CODE": 8, "SERVER_VERSION": 3}}}}})"));

        LobbyFeedback::s_EffectObserver = [this](kSFX sfx) { effects.push_back(sfx); };
        LobbyFeedback::s_ToastObserver = [this](int code) { toasts.push_back(code); };
        LobbyLinks& links = LobbyLinks::Get();
        // Both links stand in for the director: they record the entry and return without loading a
        // story.
        links.m_EnterStory = [this](Action success) {
            ++enterNext;
            lastEnterSuccess = std::move(success);
        };
        links.m_EnterStoryIndex = [this](int index, Action success) {
            entered.push_back(index);
            lastEnterSuccess = std::move(success);
        };
    }
    // The observers and links go first because they hold a pointer to this fixture and are reached
    // through statics that outlive it. The interface system goes before the base fixture, which
    // ends the game it was built on.
    void TearDown() override {
        LobbyFeedback::s_EffectObserver = nullptr;
        LobbyFeedback::s_ToastObserver = nullptr;
        LobbyLinks::Get().Reset();
        engine::Resources::clearTemplates();
        GameManager::OnChangeTopLayer.clear();
        DataManager::Dispose();
        ui.reset();
        PackageFixture::TearDown();
    }

    // Turns pairs into an object keyed by the first number: {{3, 1}} with field "QTY" gives {"3":
    // {"QTY": 1}}. An empty list gives an empty object, and the last of two equal keys wins.
    static nlohmann::ordered_json Keyed(const std::vector<std::pair<int, int>>& list, const char* field) {
        nlohmann::ordered_json node = nlohmann::ordered_json::object();
        for (auto [key, value] : list)
            node[std::to_string(key)] = {{field, value}};
        return node;
    }
    // Builds the whole record and replaces the old one, so facts from an earlier call do not carry
    // over. For example, clears {{4, 2}} becomes "CLEAR": {"4": {"ROUND": 2, "DT": 1}}, and a
    // critical entry {4, 0} becomes "4": false.
    void SetPlayer(const PlayerFacts& f) {
        nlohmann::ordered_json clears = nlohmann::ordered_json::object();
        for (auto [index, round] : f.clears)
            clears[std::to_string(index)] = {{"ROUND", round}, {"DT", 1}};
        nlohmann::ordered_json items = nlohmann::ordered_json::object();
        for (auto [code, qty] : f.items)
            items[std::to_string(code)] = {{"ITEM_CODE", code}, {"QTY", qty}};
        nlohmann::ordered_json critical = nlohmann::ordered_json::object();
        for (auto [index, success] : f.critical)
            critical[std::to_string(index)] = success != 0;
        nlohmann::ordered_json record = {{"NAME", f.name},
                                         {"CLOTHES_INDEX", f.clothes},
                                         {"TUTORIAL", f.tutorial},
                                         {"REVIEW", f.review},
                                         {"ITEM", items},
                                         {"ATTENDANCE", {{"INDEX", 1}, {"DT", f.attendanceDT}}},
                                         {"STORY",
                                          {{"SCENE_NUMBER", f.scene},
                                           {"ROUND", f.round},
                                           {"REWARD_SCENE_NUMBER", f.rewardScene},
                                           {"CLEAR", clears},
                                           {"CRITICAL", critical}}}};
        DataManager::Instance().ClearUserData();
        DataManager::Instance().SetUserData(record, SettingData::kLOGIN_TYPE::Guest);
    }

    // The last call's argument and answering it.
    nlohmann::ordered_json LastRequest() {
        EXPECT_FALSE(functions.m_Calls.empty());
        // The expectation above records a failure but does not stop the function, so this return
        // keeps back() off an empty list.
        if (functions.m_Calls.empty())
            return {};
        // Parsing with exceptions off yields a discarded value for malformed text instead of
        // throwing out of the test.
        return nlohmann::ordered_json::parse(functions.m_Calls.back().m_Argument, nullptr, false);
    }
    // Resolves the newest call only, so a test with several open calls must answer them in that
    // light. At least one call must have been recorded. The two frames let the screens act on the
    // reply before the test looks.
    void Answer(const std::string& text = "{}") {
        functions.answer(functions.m_Calls.size() - 1, text);
        game->step(2);
    }
    void Fail() {
        functions.fail(functions.m_Calls.size() - 1, {"unavailable"});
        game->step(2);
    }

    GameManager& gm() { return *GameManager::Instance(); }
    // Clicks by position in the popup's button list; at() throws for a missing button instead of
    // reading past the end.
    static void Press(UIPopUp* popup, size_t index) { popup->m_ButtonList.at(index)->m_Button->click(); }
    // The generic popup on screen, or nothing (inactive pooled popups are not found).
    static UIPopUp* OpenPopup() { return engine::GameObject::findFirst<UIPopUp>(false); }
};
