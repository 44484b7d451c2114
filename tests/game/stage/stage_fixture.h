#pragma once
// A headless app with the screen stack, pools, the stage camera, the story stage templates and pictures made
// on demand: any picture whose name starts with "bg_", "body_", "face_", "eyes_" or "mouth_" loads as a
// small opaque texture of that name; every other name is missing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/ui_camera.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/screens/story/story_templates.h"
#include "game/stage/script/ui_log.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_tools.h"

struct StageFixture : ::testing::Test {
    engine::HeadlessGame game;
    engine::GameObject* uiRoot = nullptr;
    engine::ui::UiCamera* stageCamera = nullptr;
    // Pictures by asset path ("Textures/BG/bg_a.png") that tests put in place of the made-up ones.
    std::map<std::string, engine::gfx::TexturePtr> pictures;
    int loads = 0;

    void SetUp() override {
        VNTools::Initialization();
        VNStageText::Reset();
        UILog::Clear();
        uiRoot = engine::GameObject::create("UIRoot");
        uiRoot->setTag("UIRoot");
        engine::GameObject* camera = engine::GameObject::create("StageCamera", uiRoot);
        camera->setTag(engine::ui::kMAIN_CAMERA_TAG);
        stageCamera = camera->addComponent<engine::ui::UiCamera>(engine::ui::CameraKind::Stage);
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
        StoryTemplates::Register();
        VNStageResources::SetTextureLoader([this](std::string_view bundle, std::string_view path) {
            ++loads;
            if (auto it = pictures.find(std::string(path)); it != pictures.end())
                return it->second;
            const std::string name = engine::gfx::fileStem(path);
            for (const char* prefix : {"bg_", "body_", "face_", "eyes_", "mouth_"}) {
                if (name.rfind(prefix, 0) == 0) {
                    auto texture = engine::gfx::Texture::create(64, 128, name);
                    texture->fill({200, 180, 160, 255});
                    return texture;
                }
            }
            return engine::gfx::TexturePtr();
        });
    }
    void TearDown() override {
        VNStageResources::SetTextureLoader(nullptr);
        VNStageResources::SetAtlasLoader(nullptr);
        engine::Resources::clearTemplates();
        UILog::Clear();
    }

    GameManager& gm() { return *GameManager::Instance(); }
    void Tap() { game.tap({360, 640}); }
};
