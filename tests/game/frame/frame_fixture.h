/*
 * Gives the frame tests small layers that record what is done to them, and a fixture with a game
 * manager and a pool manager on a tagged UI root. Register stores a builder under a path; a later
 * Push with that path runs BuildLayer, which makes the object, its panel and the layer and copies
 * the test's flags into the layer. The layer hands those flags on to SLayer only in
 * Initialization, so they have to be set before that runs. The fixture's TearDown clears the
 * templates and the static events, which outlive a single test.
 */
#pragma once
// A headless app with a UI root and helpers to register small layer templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/panel.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/frame/s_layer.h"

// A layer that records what the stack calls on it.
class TestLayer : public SLayer {
    ENGINE_COMPONENT(TestLayer, SLayer)
public:
    int m_Escapes = 0;
    int m_Disposed = 0;
    std::vector<std::string> m_Notes;
    bool m_TopCheckable = true;
    bool m_Escape = true;
    void Initialization() override {
        SLayer::Initialization();
        // The test's flags are written after the base has initialized, so they win over whatever
        // the base sets.
        IsTopCheckable = m_TopCheckable;
        IsEscapeEvent = m_Escape;
    }
    void OnEscapeEvent() override { ++m_Escapes; }
    void Notify(EnumValue value) override { m_Notes.emplace_back(value.m_Name); }
    // Compares the name and not the enum type, so an entry called Yes of another enum is accepted
    // as well.
    bool CheckResult(EnumValue value) override { return value.m_Name == "Yes"; }
    void DisposeObject() override {
        // Counts each call, so a test can tell a layer disposed once from one disposed twice.
        ++m_Disposed;
        SLayer::DisposeObject();
    }
};

// This and the next types add no behaviour. They exist because the registry holds one layer for
// each exact type, and a test with several layers needs several types.
class OtherLayer : public TestLayer {
    ENGINE_COMPONENT(OtherLayer, TestLayer)
};
class ThirdLayer : public TestLayer {
    ENGINE_COMPONENT(ThirdLayer, TestLayer)
};
// While a layer of this type is active the back key reaches nobody, and the back key test pushes
// it for that reason.
class UINetworkProgress : public TestLayer {
    ENGINE_COMPONENT(UINetworkProgress, TestLayer)
};

// T has to derive from TestLayer, since the two flags are written straight into its fields.
template <class T>
engine::GameObject* BuildLayer(engine::GameObject* parent, int depth, bool topCheckable = true,
                               bool escape = true) {
    engine::GameObject* object = engine::GameObject::create(T::staticType().m_Name, parent);
    // The layer's Depth comes from this panel: a test that registers depth 10 reads 10 back from
    // the layer.
    object->addComponent<engine::ui::Panel>()->setDepth(depth);
    auto* layer = object->addComponent<T>();
    layer->m_TopCheckable = topCheckable;
    layer->m_Escape = escape;
    return object;
}

struct FrameFixture : ::testing::Test {
    engine::HeadlessGame game;
    engine::GameObject* uiRoot = nullptr;

    void SetUp() override {
        uiRoot = engine::GameObject::create("UIRoot");
        // The managers are given a tag and not the object, so the root has to carry the tag before
        // they are initialized.
        uiRoot->setTag("UIRoot");
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
    }
    void TearDown() override {
        engine::Resources::clearTemplates();
        // Tests subscribe with lambdas that hold references to their local variables. A subscriber
        // left in a static event would write to variables that no longer exist.
        GameManager::OnChangeTopLayer.clear();
        GameManager::OnApplicationFocusEvent.clear();
    }

    template <class T>
    void Register(const std::string& path, int depth, bool topCheckable = true, bool escape = true) {
        // Everything is captured by copy, because the builder runs at a later Push, when the
        // arguments of Register are gone.
        engine::Resources::registerTemplate(path, [=](engine::GameObject* parent) {
            return BuildLayer<T>(parent, depth, topCheckable, escape);
        });
    }
    GameManager& gm() { return *GameManager::Instance(); }
};
