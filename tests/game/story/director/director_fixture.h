#pragma once
// The director on the demo content: a Scripts bundle of the demo tables and episodes (or given texts), the
// screen stack with the stage and common templates, a NetworkManager on a scripted function service whose
// calls the test answers, and a signed-in player.
#include <map>
#include <string>

#include "engine/json/json.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/story/director_templates.h"
#include "game/screens/story/story_templates.h"
#include "game/server/network_manager.h"
#include "game/stage/options/ui_story_logo.h"
#include "game/stage/script/ui_log.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/story/director/story_manager.h"
#include "game/story/vn_story_parse.h"
#include "game/story/vn_tools.h"
#include "game/tables/constants.h"
#include "game/tables/resource_manager.h"
#include "game/tables/table_manager.h"
#include "tests/game/server/recording_server_environment.h"
#include "tests/game/server/scripted_functions.h"
#include "tests/game/story/director/direction_fixture.h"
#include "tests/game/tables/package_fixture.h"

// The game's wiring of the record to the rest: the episode being played and the shop.
struct DirectorEnvironment : RecordingServerEnvironment {
    int m_ShopPushes = 0;
    bool m_ShopLive = false;
    int CurrentDirectionIndex() const override {
        return VNStoryDirector::Current() ? VNStoryDirector::Current()->CurrentDirectionIndex() : 0;
    }
    bool IsShopLive() const override { return m_ShopLive; }
    void PushShop() override { ++m_ShopPushes; }
};

struct DirectorFixture : PackageFixture {
    ScriptedFunctions functions;
    std::shared_ptr<DirectorEnvironment> environment;
    NetworkManager* network = nullptr;
    StoryManager* director = nullptr;
    std::map<std::string, std::string> files;

    void SetUp() override {
        PackageFixture::SetUp();
        VNTools::Initialization();
        VNStageText::Reset();
        for (const char* table : {"DIRECTION_SEQ", "VALUE", "ITEM", "SELECT"})
            files[std::string("Scripts/") + table + ".json"] = ReadContentFile(std::string(table) + ".json");
        for (const char* episode : {"EP_PROLOGUE", "EP_MAIN_01", "EP_ENDING_NORMAL"})
            files[std::string("Scripts/Story/") + episode + ".json"] =
                ReadContentFile(std::string("Story/") + episode + ".json");
    }
    // The widget toolkit's frame work: animations (the episode logo's), tweens, touches.
    std::unique_ptr<engine::ui::UiSystem> toolkit;

    // Builds the bundle from `files` and starts the game objects.
    void Start(const UserFacts& facts) {
        toolkit = std::make_unique<engine::ui::UiSystem>(game->app());
        MakeScriptsBundle(files);
        TableManager::Instance()->LoadDefaultBundles();
        VNStoryParse::SetBundleTextReader([](std::string_view bundle, std::string_view path) {
            return ResourceManager::Instance()->LoadBundleJson(bundle, path);
        });
        engine::GameObject* root = engine::GameObject::create("UIRoot");
        root->setTag("UIRoot");
        engine::GameObject* camera = engine::GameObject::create("StageCamera", root);
        camera->setTag(engine::ui::kMAIN_CAMERA_TAG);
        camera->addComponent<engine::ui::UiCamera>(engine::ui::CameraKind::Stage);
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
        RegisterCommonTemplates();
        StoryTemplates::Register();
        DirectorTemplates::Register();
        PoolManager::Instance()->Create<UIPopUp>(Constants::kPATH_UI_POPUP, 1);
        PoolManager::Instance()->Create<UIToast>(Constants::kPATH_UI_TOAST, 1);

        DataManager::Dispose();
        environment = std::make_shared<DirectorEnvironment>();
        environment->m_Uuid = "u1";
        DataManager::Instance().SetEnvironment(environment);
        DataManager::Instance().SetServerData(*engine::json::parse(R"({"DT": 1000000})"));
        SetUser(DataManager::Instance(), facts);
        network = engine::GameObject::create("NetworkManager")->addComponent<NetworkManager>();
        network->SetEnvironment(environment);
        network->SetFunctionService(&functions);
        director = StoryManager::Instance();
        director->LoadDefaultResources();
    }
    void TearDown() override {
        VNStoryParse::SetBundleTextReader(nullptr);
        if (StoryManager::HasInstance())
            StoryManager::Instance()->DisposeObject();
        DataManager::Dispose();
        toolkit.reset();
        PackageFixture::TearDown();
    }

    GameManager& gm() { return *GameManager::Instance(); }
    size_t Calls() const { return functions.m_Calls.size(); }
    engine::json::Value Argument(size_t index) {
        return *engine::json::parse(functions.m_Calls.at(index).m_Argument);
    }
    int ApiType(size_t index) { return Argument(index)["API_TYPE"].get<int>(); }
    void Answer(size_t index, const std::string& text) {
        functions.answer(index, text);
        game->step(2);
    }
    // Steps until the episode logo has played and left; the story plays from then on.
    void PlayThroughLogo() {
        game->stepUntil([] { return !GameManager::Instance()->HasKey<UIStoryLogo>(); }, 600);
    }
    // Enters an episode from a list that has sent its own start request, and lets the logo play.
    void EnterEpisode(int index) {
        director->EnterStory(index, nullptr);
        PlayThroughLogo();
    }
    // Steps until the fade of the way back has run out.
    void StepThroughFade() { game->step(static_cast<int>(UIFade::kDURING * 60) + 10); }
};
