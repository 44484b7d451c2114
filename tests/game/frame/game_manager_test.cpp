/*
 * Checks how the game manager registers, addresses, orders and disposes layers, where it sends the
 * back key, how it fits the game area to a screen and how it counts time. The layer tests register
 * templates through FrameFixture, push them and read the results from the registry and from the
 * counters in the test layers. Several tests run a table of cases against one manager, so they
 * reset its layers and the templates at the start of a case. The screen fit tests do without the
 * fixture and make their own scene or game.
 */
#include "game/frame/game_manager.h"

#include "engine/core/log.h"
#include "tests/game/frame/frame_fixture.h"

namespace {

enum class kNOTE { Refresh, Yes, No };
// Gives the entries the names that TestLayer sees: it stores the name of a notification and
// answers true only to the one called Yes.
STORY_ENUM_NAMES(kNOTE, Refresh, Yes, No)

using GameManagerTest = FrameFixture;

TEST_F(GameManagerTest, PushTwiceRegistersOneLayerAndDropsTheSecondCallback) {
    Register<TestLayer>("UI/Test/A", 10);
    int callbacks = 0;
    gm().Push<TestLayer>([&](TestLayer*) { ++callbacks; }, "UI/Test/A");
    TestLayer* first = gm().GetObject<TestLayer>();
    // The type is already registered, so this push makes no layer and never runs its callback. A
    // caller that puts set-up work into the callback gets it done on the first push only.
    gm().Push<TestLayer>([&](TestLayer*) { ++callbacks; }, "UI/Test/A");
    gm().Push<TestLayer>("UI/Test/A");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(gm().Registry().size(), 1u);
    EXPECT_EQ(gm().GetObject<TestLayer>(), first);
    EXPECT_EQ(first->Depth, 10);
    EXPECT_TRUE(first->IsEscapeEvent);
}

TEST_F(GameManagerTest, BadTemplatesLeaveTheRegistryUnchanged) {
    // This template builds an object that has no layer on it. The manager can notice that only
    // after the object exists, so it also has to remove it from the UI root.
    engine::Resources::registerTemplate("UI/Test/NoLayer", [](engine::GameObject* parent) {
        return engine::GameObject::create("Plain", parent);
    });
    // The capture has to start before the pushes, or their messages would be missed.
    engine::LogCapture log;
    gm().Push<TestLayer>("UI/Test/Missing");
    gm().Push<TestLayer>("UI/Test/NoLayer");
    EXPECT_TRUE(gm().Registry().empty());
    EXPECT_EQ(uiRoot->childCount(), 0u) << "an instance without a layer is not left behind";
    EXPECT_TRUE(log.contains("UI/Test/NoLayer"));
}

TEST_F(GameManagerTest, PopDisposesOnceRunsTheDisposeCallbackAndDestroysAtFrameEnd) {
    Register<TestLayer>("UI/Test/A", 1);
    int disposed = 0;
    gm().Push<TestLayer>("UI/Test/A", [&] { ++disposed; });
    TestLayer* layer = gm().GetObject<TestLayer>();
    engine::Weak<TestLayer> weak(layer);
    gm().Pop<TestLayer>();
    // The second Pop finds no such layer and does nothing, which is why both counters below stay
    // at 1.
    gm().Pop<TestLayer>();
    EXPECT_EQ(disposed, 1);
    // The pointer may still be read here, because the object is only destroyed at the end of the
    // frame. After the step below it would dangle, and the weak handle takes over.
    EXPECT_EQ(layer->m_Disposed, 1);
    EXPECT_FALSE(gm().HasKey<TestLayer>());
    game.step();
    EXPECT_FALSE(weak);
}

TEST_F(GameManagerTest, AddressingByTypeIsExact) {
    Register<TestLayer>("UI/Test/A", 1);
    Register<OtherLayer>("UI/Test/B", 2);
    // OtherLayer derives from TestLayer, so a lookup that accepted derived types would find it
    // under TestLayer too.
    gm().Push<OtherLayer>("UI/Test/B");
    EXPECT_FALSE(gm().HasKey<TestLayer>()) << "no base-type matching";
    EXPECT_TRUE(gm().IsTop<OtherLayer>());
    EXPECT_FALSE(gm().IsTop<TestLayer>());
    gm().Push<TestLayer>("UI/Test/A");
    gm().Notify<TestLayer>(kNOTE::Refresh);
    // NotifyAll reaches the layer after the direct Notify, so its notes read Refresh and then No.
    gm().NotifyAll(kNOTE::No);
    EXPECT_EQ(gm().GetObject<TestLayer>()->m_Notes, (std::vector<std::string>{"Refresh", "No"}));
    EXPECT_TRUE(gm().CheckResult<TestLayer>(kNOTE::Yes));
    // ThirdLayer would answer true to Yes, but none is pushed. Asking an absent layer counts as
    // false.
    EXPECT_FALSE(gm().CheckResult<ThirdLayer>(kNOTE::Yes));
    ThirdLayer* none = nullptr;
    EXPECT_FALSE(gm().TryGetObject<ThirdLayer>(none));
    // Hiding only makes the layer inactive; it keeps its place in the registry and can be shown
    // again without another push.
    gm().Hide<TestLayer>();
    EXPECT_TRUE(gm().HasKey<TestLayer>());
    EXPECT_FALSE(gm().IsActive<TestLayer>());
}

TEST_F(GameManagerTest, TopLayerIsTheDeepestActiveCheckableOneAndTheFirstOnEqualDepth) {
    struct Case {
        const char* m_Name;
        int m_DepthA, m_DepthB;
        bool m_CheckB;
        bool m_HideA;
        const char* m_Top;
    };
    // With depths 3 and 3 the top is TestLayer because it was pushed first. Hiding it leaves
    // OtherLayer, although the depths are the same. An empty name stands for no top layer at all.
    const Case cases[] = {
        {"deeper wins", 1, 5, true, false, "OtherLayer"},
        {"equal depth keeps the first registered", 3, 3, true, false, "TestLayer"},
        {"hidden layers do not count", 3, 3, true, true, "OtherLayer"},
        {"not top-checkable does not count", 1, 9, false, false, "TestLayer"},
        {"none qualifies", 1, 9, false, true, ""},
    };
    for (const Case& c : cases) {
        // A type that is still registered would make the next Push do nothing, and an old template
        // would carry the old depth. Both are therefore cleared before the case sets up its own.
        gm().Clear(nullptr);
        engine::Resources::clearTemplates();
        Register<TestLayer>("UI/Test/A", c.m_DepthA);
        Register<OtherLayer>("UI/Test/B", c.m_DepthB, c.m_CheckB);
        gm().Push<TestLayer>("UI/Test/A");
        gm().Push<OtherLayer>("UI/Test/B");
        if (c.m_HideA)
            gm().Hide<TestLayer>();
        SLayer* top = gm().GetTopLayer();
        EXPECT_EQ(top ? std::string(top->type().m_Name) : "", c.m_Top) << c.m_Name;
    }
}

TEST_F(GameManagerTest, TopLayerChangesAreAnnouncedOnlyToSubscribers) {
    Register<TestLayer>("UI/Test/A", 3);
    Register<OtherLayer>("UI/Test/B", 3);
    gm().Push<TestLayer>("UI/Test/A");
    // A layer is up, yet the announced top stays empty: a push only works it out when somebody
    // listens.
    EXPECT_EQ(gm().GetAnnouncedTopLayer(), nullptr) << "without subscribers nothing is looked at";

    std::vector<SLayer*> seen;
    auto sub = GameManager::OnChangeTopLayer.subscribe([&](SLayer* layer) { seen.push_back(layer); });
    // Both layers have depth 3, so the top is TestLayer, the first one pushed. It is announced now
    // because nothing had been announced before.
    gm().Push<OtherLayer>("UI/Test/B");
    TestLayer* a = gm().GetObject<TestLayer>();
    OtherLayer* b = gm().GetObject<OtherLayer>();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], a);
    // With TestLayer hidden the top passes to OtherLayer, the second event. Showing OtherLayer,
    // which is already visible, changes nothing and raises no third one.
    gm().Hide<TestLayer>();
    gm().Show<OtherLayer>();
    ASSERT_EQ(seen.size(), 2u) << "an unchanged top raises nothing";
    EXPECT_EQ(seen[1], b);
    // TestLayer is still registered but hidden, so no layer is left to be the top. Subscribers
    // have to be ready for a null layer.
    gm().Pop<OtherLayer>();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], nullptr) << "the event may carry no layer";
    GameManager::OnChangeTopLayer.unsubscribe(sub);
    // TestLayer would be the top again, but with the last subscriber gone the announced top is not
    // updated.
    gm().Show<TestLayer>();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(gm().GetAnnouncedTopLayer(), nullptr);
}

TEST_F(GameManagerTest, ClearDisposesEveryLayerInOrderAndForgetsTheTopSilently) {
    Register<TestLayer>("UI/Test/A", 1);
    Register<OtherLayer>("UI/Test/B", 2);
    std::vector<std::string> order;
    gm().Push<TestLayer>("UI/Test/A", [&] { order.push_back("A"); });
    gm().Push<OtherLayer>("UI/Test/B", [&] { order.push_back("B"); });
    int raised = 0;
    GameManager::OnChangeTopLayer.subscribe([&](SLayer*) { ++raised; });
    // The subscription came after the pushes, so this call makes the manager announce a top layer
    // first. Clear then has something to forget, and the reset of the counter below leaves only
    // events raised by Clear itself.
    gm().CheckTopLayer();
    raised = 0;
    bool done = false;
    gm().Clear([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(gm().Registry().empty());
    EXPECT_EQ(gm().GetAnnouncedTopLayer(), nullptr);
    EXPECT_EQ(raised, 0);
}

// The last three numbers are the escapes expected on the screen layer, the first popup and the
// second popup after one press.
struct EscapeCase {
    const char* m_Name;
    int m_Popups;          // popup layers queued, oldest first
    bool m_ProgressShown;  // UINetworkProgress registered and active
    bool m_TopCheckable;   // the screen layer
    bool m_ScreenEscape;
    int m_ScreenEscapes, m_FirstPopupEscapes, m_SecondPopupEscapes;
};

TEST_F(GameManagerTest, BackKeyGoesToTheOldestPopupElseTheTopLayer) {
    // In the first case the second popup lies deeper, 60 against 50, and still gets nothing:
    // popups are served in the order they were added. In the last case there is a top layer, but
    // it does not take escape events.
    const EscapeCase cases[] = {
        {"two popups: the one opened first", 2, false, true, true, 0, 1, 0},
        {"no popup: the top layer", 0, false, true, true, 1, 0, 0},
        {"network progress shown: nothing", 2, true, true, true, 0, 0, 0},
        {"no target: nothing", 0, false, false, true, 0, 0, 0},
        {"top layer without escape: nothing", 0, false, true, false, 0, 0, 0},
    };
    for (const EscapeCase& c : cases) {
        gm().Clear(nullptr);
        // RemovePopup takes out one popup at a time, so the queue is drained in a loop before the
        // next case fills it.
        while (gm().IsActivePopup())
            gm().RemovePopup();
        engine::Resources::clearTemplates();
        Register<TestLayer>("UI/Test/Screen", 5, c.m_TopCheckable, c.m_ScreenEscape);
        Register<OtherLayer>("UI/Test/Popup1", 50);
        Register<ThirdLayer>("UI/Test/Popup2", 60);
        // Registered as not top-checkable, so it never becomes the top layer itself. It stops the
        // key merely by being active.
        Register<UINetworkProgress>("UI/Test/Progress", 100, false);
        gm().Push<TestLayer>("UI/Test/Screen");
        if (c.m_Popups >= 1) {
            gm().Push<OtherLayer>("UI/Test/Popup1");
            // Pushing a layer does not make it a popup. Only AddPopup puts it into the queue that
            // the back key asks first.
            gm().AddPopup(gm().GetObject<OtherLayer>());
        }
        if (c.m_Popups >= 2) {
            gm().Push<ThirdLayer>("UI/Test/Popup2");
            gm().AddPopup(gm().GetObject<ThirdLayer>());
        }
        if (c.m_ProgressShown)
            gm().Push<UINetworkProgress>("UI/Test/Progress");
        game.pressBack();
        EXPECT_EQ(gm().GetObject<TestLayer>()->m_Escapes, c.m_ScreenEscapes) << c.m_Name;
        // The popup layers exist only in cases that pushed them; without this check GetObject
        // would give null here.
        if (c.m_Popups >= 1) {
            EXPECT_EQ(gm().GetObject<OtherLayer>()->m_Escapes, c.m_FirstPopupEscapes) << c.m_Name;
        }
        if (c.m_Popups >= 2) {
            EXPECT_EQ(gm().GetObject<ThirdLayer>()->m_Escapes, c.m_SecondPopupEscapes) << c.m_Name;
        }
        // The further frames run without a new press, so a key that stayed set would raise the
        // counts here.
        game.step(3);
        EXPECT_EQ(gm().GetObject<TestLayer>()->m_Escapes, c.m_ScreenEscapes)
            << c.m_Name << ": once per press";
    }
}

struct FitCase {
    const char* m_Name;
    float m_W, m_H;
    ScreenOrientation m_Orientation;
    engine::Vec2 m_Ratio, m_Fix;
};

TEST(ScreenFitTest, PhoneSizes) {
    // At 1080 x 2160 the height for a width of 720 is 1440: the ratio is 1440 / 1280 = 1.125 and
    // the fix is half the surplus, (1440 - 1280) / 2 = 80. At 1440 x 3200 the height is 1600 and
    // the ratio would be 1.25, but it is held at 1.21875, so the fix is 140. The tablet is wider
    // than 9:16, so x grows to 0.75 / 0.5625 = 1.3333, with no upper limit and no fix. Landscape
    // limits x in the same way, and a ratio never falls below 1.
    const FitCase cases[] = {
        {"1080 x 2340 portrait", 1080, 2340, ScreenOrientation::Portrait, {1, 1.21875f}, {0, 140}},
        {"1440 x 3200 clamps", 1440, 3200, ScreenOrientation::Portrait, {1, 1.21875f}, {0, 140}},
        {"1080 x 2160 (18:9)", 1080, 2160, ScreenOrientation::Portrait, {1, 1.125f}, {0, 80}},
        {"exactly 9:16", 1080, 1920, ScreenOrientation::Portrait, {1, 1}, {0, 0}},
        {"tablet 3:4 is not limited", 1536, 2048, ScreenOrientation::Portrait, {1.3333334f, 1}, {0, 0}},
        {"landscape wide",
         2340,
         1080,
         ScreenOrientation::LandscapeLeft,
         {1.21875f, 1},
         {720 * 0.21875f / 2, 0}},
        {"landscape narrow", 1080, 2340, ScreenOrientation::LandscapeLeft, {1, 1}, {0, 0}},
    };
    // There is no fixture game here, so a bare scene is made before the manager is asked for.
    engine::Scene scene;
    for (const FitCase& c : cases) {
        GameManager* gm = GameManager::Instance();
        gm->ComputeScreenFit(c.m_W, c.m_H, 720, 1280, c.m_Orientation);
        EXPECT_FLOAT_EQ(gm->Ratio.x, c.m_Ratio.x) << c.m_Name;
        EXPECT_FLOAT_EQ(gm->Ratio.y, c.m_Ratio.y) << c.m_Name;
        EXPECT_FLOAT_EQ(gm->FixPixel.x, c.m_Fix.x) << c.m_Name;
        EXPECT_FLOAT_EQ(gm->FixPixel.y, c.m_Fix.y) << c.m_Name;
        // The device size is kept as given, also when the ratio was held at its limit.
        EXPECT_EQ(gm->DeviceScreenSize, (engine::Vec2{c.m_W, c.m_H})) << c.m_Name;
    }
}

TEST(ScreenFitTest, AZeroOrNegativeSizeKeepsTheLastGoodFit) {
    struct BadSize {
        const char* m_Name;
        float m_W, m_H, m_GameW, m_GameH;
    };
    const BadSize cases[] = {
        {"no screen yet", 0, 0, 720, 1280},      {"zero width", 0, 2340, 720, 1280},
        {"zero height", 1080, 0, 720, 1280},     {"negative screen", -1080, 2340, 720, 1280},
        {"zero game area", 1080, 2340, 0, 1280}, {"negative game area", 1080, 2340, 720, -1280},
    };
    engine::Scene scene;
    GameManager* gm = GameManager::Instance();
    for (const BadSize& c : cases) {
        // A good fit is set before each bad one, so every case starts from the same known values.
        gm->ComputeScreenFit(1080, 2340, 720, 1280, ScreenOrientation::Portrait);
        // The capture starts after the good call, so the message can only come from the bad one.
        engine::LogCapture log;
        // The orientation differs from the good call on purpose. A size check that came after the
        // first assignment would leave LandscapeLeft behind, and the checks below would show it.
        gm->ComputeScreenFit(c.m_W, c.m_H, c.m_GameW, c.m_GameH, ScreenOrientation::LandscapeLeft);
        EXPECT_EQ(gm->Ratio, (engine::Vec2{1, 1.21875f})) << c.m_Name;
        EXPECT_EQ(gm->FixPixel, (engine::Vec2{0, 140})) << c.m_Name;
        EXPECT_EQ(gm->DeviceScreenSize, (engine::Vec2{1080, 2340})) << c.m_Name;
        EXPECT_EQ(gm->GameScreenSize, (engine::Vec2{720, 1280})) << c.m_Name;
        EXPECT_EQ(gm->GetScreenOrientation(), ScreenOrientation::Portrait) << c.m_Name;
        EXPECT_TRUE(log.contains("the last fit stays")) << c.m_Name;
    }
}

TEST(ScreenFitTest, InitializationReadsThePlatformScreenAndKeepsItAwake) {
    engine::HeadlessSettings settings;
    settings.m_Screen = {1080, 2340};
    engine::HeadlessGame game(settings);
    // No size is passed for the screen itself. The ratio 1.21875 can only come out if
    // Initialization takes the 1080 x 2340 from the platform.
    GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(GameManager::Instance()->Ratio.y, 1.21875f);
    EXPECT_TRUE(game.platform().keepScreenOn());
}

TEST_F(GameManagerTest, TickCountsTimeInTheBackground) {
    game.step(5);
    // The count restarts after a few frames, so the 60 frames that follow give about one second
    // whatever came before.
    gm().ClearTick();
    game.step(60);
    float beforeAway = gm().GetTick();
    EXPECT_NEAR(beforeAway, 1.0f, 0.02f);
    game.loseFocus();
    game.step(30 * 60);  // 30 s away: no frames advance the tick, real time goes on
    float whileAway = gm().GetTick();
    EXPECT_NEAR(whileAway, beforeAway, 0.05f);
    std::vector<bool> focus;
    // Subscribed only after the focus was lost, so the list holds the return alone: a single true.
    GameManager::OnApplicationFocusEvent.subscribe([&](bool f) { focus.push_back(f); });
    game.regainFocus();
    // The time away is added in one go on return: about 1 second before plus 30 away gives 31.
    EXPECT_NEAR(gm().GetTick(), beforeAway + 30.0f, 0.1f);
    EXPECT_EQ(focus, std::vector<bool>{true});
}

TEST_F(GameManagerTest, DisposeListReleasesEveryElementAndEmptiesTheList) {
    Register<TestLayer>("UI/Test/A", 1);
    Register<OtherLayer>("UI/Test/B", 1);
    gm().Push<TestLayer>("UI/Test/A");
    gm().Push<OtherLayer>("UI/Test/B");
    // The list holds base pointers, so it can mix both layer types; disposing goes through the
    // virtual DisposeObject.
    std::vector<TestLayer*> list{gm().GetObject<TestLayer>(), gm().GetObject<OtherLayer>()};
    GameManager::DisposeObjectList(&list);
    EXPECT_TRUE(list.empty());
    // Only the list is emptied. The layer is still found in the registry, so this way of disposing
    // does not replace Pop.
    EXPECT_EQ(gm().GetObject<TestLayer>()->m_Disposed, 1);
    // A null list is accepted. The type has to be written out because it cannot be deduced from
    // nullptr.
    GameManager::DisposeObjectList<TestLayer>(nullptr);
}

}  // namespace
