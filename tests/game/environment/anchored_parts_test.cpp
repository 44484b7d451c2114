// Every registered template of the game (with the built demo package's pictures), instantiated on a tall and
// on a wide output: the parts held to a screen edge (FixedPosition) move by the screen's fix offset and stay
// on screen, and the screen covers (FixedRatio) fill the whole visible area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "engine/res/resources.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/root_fit.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"
#include "game/frame/fixed_position.h"
#include "game/frame/fixed_ratio.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/story/director_templates.h"
#include "game/screens/story/story_templates.h"
#include "game/screens/title/title_templates.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Position and scale of an object in the UI root's units (no rotations in the templates' layout).
struct Placement {
    // The defaults are the identity (no offset, scale 1), so an object that is the root itself is
    // placed at 0, 0 in its own units.
    Vec2 m_Position{0, 0};
    Vec2 m_Scale{1, 1};
};
Placement PlacementUnder(const GameObject* object, const GameObject* root) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o && o != root; o = o->parent())
        chain.push_back(o);
    Placement placement;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        engine::Vec3 local = (*it)->transform().localPosition();
        engine::Vec3 scale = (*it)->transform().localScale();
        // The position has to be worked out before the scale is updated: an object's local offset
        // is stretched by its parents' scale, not by its own.
        placement.m_Position = {placement.m_Position.x + placement.m_Scale.x * local.x,
                                placement.m_Position.y + placement.m_Scale.y * local.y};
        placement.m_Scale = {placement.m_Scale.x * scale.x, placement.m_Scale.y * scale.y};
    }
    return placement;
}

// The rectangle of every widget and touch box of a part (the object and its children), in the UI root's
// units.
engine::ui::Rect PartRect(const GameObject* part, const GameObject* root) {
    engine::ui::Rect united;
    bool any = false;
    auto add = [&](const GameObject& owner, engine::ui::Rect local) {
        // A widget without a size would otherwise pull the union towards its position. When
        // nothing has a size, the default rectangle is returned.
        if (local.empty())
            return;
        Placement p = PlacementUnder(&owner, root);
        engine::ui::Rect r{p.m_Position.x + p.m_Scale.x * local.x, p.m_Position.y + p.m_Scale.y * local.y,
                           p.m_Scale.x * local.width, p.m_Scale.y * local.height};
        // The first rectangle replaces the default one instead of being united with it, so the
        // default never stretches the result.
        united = any ? engine::ui::Rect::unite(united, r) : r;
        any = true;
    };
    for (engine::ui::Widget* widget : part->getComponentsInChildren<engine::ui::Widget>(true))
        add(widget->gameObject(), widget->localRect());
    for (engine::ui::TouchArea* area : part->getComponentsInChildren<engine::ui::TouchArea>(true))
        add(area->gameObject(), area->box());
    return united;
}

// Returns the first component of type T, or nullptr. The cast is only reached once is<T>() has
// confirmed the type.
template <class T>
T* CarriedComponent(const GameObject* object) {
    // The fit components remove themselves at the end of the frame they applied in: still on the object.
    for (const auto& component : object->components()) {
        if (component->is<T>())
            return static_cast<T*>(component.get());
    }
    return nullptr;
}

// Visits the object first and then its children, depth first. The object must not be null, as it
// is dereferenced unchecked.
void Walk(GameObject* object, const std::function<void(GameObject*)>& visit) {
    visit(object);
    for (GameObject* child : object->children())
        Walk(child, visit);
}

// Builds the path from the object upwards by putting each name in front, such as "/Top/Button".
// The root is left out, so the root itself gives an empty path. The test uses these paths to match
// the objects of two instances of one template, which needs siblings with different names.
std::string PathOf(const GameObject* object, const GameObject* root) {
    std::string path;
    for (const GameObject* o = object; o && o != root; o = o->parent())
        path = "/" + o->name() + path;
    return path;
}

// One run of the test: the size goes to the headless screen, the UI root and the root fit alike,
// and the name only appears in failure messages.
struct Output {
    const char* m_Name;
    int m_Width;
    int m_Height;
};

// Holds nothing but the parameter, because the game, the root and the fit all depend on the output
// size and are built in the test body.
class AnchoredPartsTest : public ::testing::TestWithParam<Output> {};

// Instantiates every template twice, first with a zero fix offset and then with the real one. The
// difference in height between the two is the offset an edge part applied, whatever position its
// template gives it.
TEST_P(AnchoredPartsTest, EdgePartsMoveByTheFixOffsetAndStayOnScreenAndCoversFillIt) {
    const Output output = GetParam();
    engine::HeadlessSettings settings;
    // The size must be set before the game is constructed from these settings.
    settings.m_Screen = {output.m_Width, output.m_Height};
    engine::HeadlessGame game(settings);
    engine::ui::UiSystem ui(game.app());
    GameObject* root = GameObject::create("UIRoot");
    // The tag is set before the game manager is initialised with the UIRoot tag.
    root->setTag("UIRoot");
    root->addComponent<engine::ui::UiRoot>()->setScreenSize(output.m_Width, output.m_Height);
    GameManager* gm = GameManager::Instance();
    gm->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
    // Kept aside because the loop overwrites the manager's FixPixel for each template and has to
    // put this value back.
    const Vec2 fix = gm->FixPixel;
    const engine::ui::RootFit fit = engine::ui::computeRootFit(output.m_Width, output.m_Height);
    // The UI root's coordinates start at the centre of the screen, so the edges lie at plus and
    // minus half the size: a virtual height of 1280 runs from -640 to 640.
    const float halfW = fit.m_VirtualWidth / 2, halfH = fit.m_VirtualHeight / 2;
    // Half a unit of tolerance absorbs rounding in the chained scales.
    constexpr float kSLACK = 0.5f;

    // The built demo package: the templates' pictures have their real sizes.
    engine::Resources::setRoot(std::filesystem::path(STORY_TEST_SOURCE_DIR) / "build/content/package");
    // All registrations come before the loop, which only covers the templates registered by then.
    RegisterCommonTemplates();
    RegisterTitleTemplates();
    StoryTemplates::Register();
    DirectorTemplates::Register();
    LobbyGame::Install();

    // Counted so that the test can't pass merely because no template carried the components it
    // looks for.
    int anchored = 0, covers = 0;
    for (const std::string& path : engine::Resources::templatePaths()) {
        // The same template with no fix offset, for where each edge part starts.
        std::map<std::string, Vec2> start;
        // The offset has to be zero before the template is instantiated, since the placement is
        // read straight afterwards.
        gm->FixPixel = {0, 0};
        // A failed instantiation is passed over here; the ASSERT_NE on the second instance reports
        // it with the template's path.
        if (GameObject* reference = engine::Resources::instantiate(path, root)) {
            Walk(reference, [&](GameObject* o) {
                if (CarriedComponent<FixedPosition>(o))
                    start[PathOf(o, reference)] = PlacementUnder(o, root).m_Position;
            });
            // Removed at once, so that the reference doesn't stay under the root beside the
            // instance that is measured.
            engine::DestroyImmediate(reference);
        }
        gm->FixPixel = fix;
        GameObject* instance = engine::Resources::instantiate(path, root);
        ASSERT_NE(instance, nullptr) << path;
        Walk(instance, [&](GameObject* o) {
            const std::string where = path + PathOf(o, instance) + " on " + output.m_Name;
            if (auto* edge = CarriedComponent<FixedPosition>(o)) {
                ++anchored;
                Vec2 moved = PlacementUnder(o, root).m_Position;
                // Both instances come from the same template, so the path is expected in the map.
                // A path that isn't there would read as (0, 0).
                Vec2 from = start[PathOf(o, instance)];
                // Stays 0 for the other types, which means that such a part must not move
                // vertically.
                float expected = 0;
                switch (edge->m_Type) {
                    // Up is positive. With a fix offset of 160, Top expects 160, Bottom -160,
                    // HalfTop 80 and HalfBottom -80.
                    case FixedPosition::kTYPE::Top:
                        expected = fix.y;
                        break;
                    case FixedPosition::kTYPE::Bottom:
                        expected = -fix.y;
                        break;
                    case FixedPosition::kTYPE::HalfTop:
                        expected = fix.y / 2;
                        break;
                    case FixedPosition::kTYPE::HalfBottom:
                        expected = -fix.y / 2;
                        break;
                    default:
                        break;
                }
                EXPECT_FLOAT_EQ(moved.y - from.y, expected) << where;
                // The rectangle takes in the children too, so a child that sticks out of the
                // screen fails the check even when its anchored parent lies inside.
                engine::ui::Rect r = PartRect(o, root);
                EXPECT_GE(r.left(), -halfW - kSLACK) << where;
                EXPECT_LE(r.right(), halfW + kSLACK) << where;
                EXPECT_GE(r.bottom(), -halfH - kSLACK) << where;
                EXPECT_LE(r.top(), halfH + kSLACK) << where;
            }
            // Only covers of the FitToRatio type are measured. This is a separate check rather
            // than an else, so an object with both components goes through both.
            if (auto* cover = CarriedComponent<FixedRatio>(o);
                cover && cover->m_Type == FixedRatio::kTYPE::FitToRatio) {
                ++covers;
                engine::ui::Rect r = PartRect(o, root);
                // The comparisons run the other way round than for the edge parts: a cover may
                // reach past the screen but not fall short of it. With a half width of 360, its
                // left must be at most -359.5 and its right at least 359.5.
                EXPECT_LE(r.left(), -halfW + kSLACK) << where;
                EXPECT_GE(r.right(), halfW - kSLACK) << where;
                EXPECT_LE(r.bottom(), -halfH + kSLACK) << where;
                EXPECT_GE(r.top(), halfH - kSLACK) << where;
            }
        });
        engine::DestroyImmediate(instance);
    }
    EXPECT_GT(anchored, 0) << "no template carries an edge part";
    EXPECT_GT(covers, 0) << "no template carries a screen cover";
    // The template registry is static and would otherwise carry these templates into the next test
    // of the process.
    engine::Resources::clearTemplates();
}

// The height to width ratios are about 2.22, 0.75 and 1.78. The last is that of the 720 x 1280
// given to the game manager, so the outputs lie above, below and exactly on the design ratio.
INSTANTIATE_TEST_SUITE_P(Outputs, AnchoredPartsTest,
                         ::testing::Values(Output{"tall 1080 x 2400", 1080, 2400},
                                           Output{"wide 1440 x 1080", 1440, 1080},
                                           Output{"default 720 x 1280", 720, 1280}),
                         [](const auto& info) {
                             // Test names may only hold letters, digits and underscores, so the
                             // name is built from the sizes ("1080x2400") and not from m_Name,
                             // which has spaces.
                             return std::to_string(info.param.m_Width) + "x" +
                                    std::to_string(info.param.m_Height);
                         });

}  // namespace

namespace {

// Asset paths inside a bundle start with this: "Common32" is looked up as "Assets/Editor Default
// Resources/BundleResources/Atlas/Common32.asset".
constexpr const char* kBUNDLE_PREFIX = "Assets/Editor Default Resources/BundleResources/";

// The sprite names of an atlas of the built demo content's newest version (empty when it is missing).
std::set<std::string> BuiltAtlasSprites(const std::string& atlasName) {
    const std::filesystem::path versions = std::filesystem::path(STORY_TEST_SOURCE_DIR) / "build/content/AOS";
    int newest = -1;
    // With an error code the iterator doesn't throw on a missing folder. The loop then runs zero
    // times and newest stays -1.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(versions, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names made of digits count as versions, which also keeps std::stoi from throwing on
        // other entries. They are compared as numbers, so 10 is newer than 9, unlike in a text
        // comparison.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            newest = std::max(newest, std::stoi(name));
    }
    std::set<std::string> names;
    auto bundle = engine::bundle::Bundle::openFile(versions / std::to_string(newest) / "atlas", "atlas");
    if (!bundle)
        return names;
    auto text = bundle->readText(std::string(kBUNDLE_PREFIX) + "Atlas/" + atlasName + ".asset");
    // Missing text and text that doesn't parse both end as an empty optional, so either one
    // returns the empty set.
    auto doc = text ? engine::json::parse(*text) : std::nullopt;
    if (!doc)
        return names;
    if (const engine::json::Value* sprites = engine::json::member(*doc, "sprites"))
        for (const auto& sprite : *sprites)
            names.insert(sprite.value("name", std::string()));
    return names;
}

}  // namespace

// Every sprite a template names is in its atlas: the package's own atlas for the screens before the download
// (the sprite carries it), the content's common or episode atlas otherwise (not loaded here: the name must be
// in one of them). A misspelt or forgotten sprite shows as an empty widget in the game.
TEST(TemplateSprites, EverySpriteATemplateNamesIsInItsAtlas) {
    engine::HeadlessGame game;
    engine::ui::UiSystem ui(game.app());
    GameObject* root = GameObject::create("UIRoot");
    root->setTag("UIRoot");
    root->addComponent<engine::ui::UiRoot>()->setScreenSize(720, 1280);
    GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
    engine::Resources::setRoot(std::filesystem::path(STORY_TEST_SOURCE_DIR) / "build/content/package");
    RegisterCommonTemplates();
    RegisterTitleTemplates();
    StoryTemplates::Register();
    DirectorTemplates::Register();
    LobbyGame::Install();

    // The sets don't depend on the template, so the bundles are read once before the loop.
    const std::set<std::string> common = BuiltAtlasSprites("Common32");
    const std::set<std::string> episode = BuiltAtlasSprites("Episode");
    // Stops here when the content isn't built, instead of failing once for each sprite.
    ASSERT_FALSE(common.empty()) << "the demo content has no Common32 atlas";
    ASSERT_FALSE(episode.empty()) << "the demo content has no Episode atlas";
    int named = 0;
    for (const std::string& path : engine::Resources::templatePaths()) {
        GameObject* instance = engine::Resources::instantiate(path, root);
        ASSERT_NE(instance, nullptr) << path;
        for (engine::ui::Sprite* sprite : instance->getComponentsInChildren<engine::ui::Sprite>(true)) {
            const std::string& name = sprite->spriteName();
            // A sprite without a name asks for no picture, so it is neither checked nor counted.
            if (name.empty())
                continue;
            ++named;
            const std::string where = path + PathOf(&sprite->gameObject(), instance) + ": sprite " + name;
            // A sprite that carries an atlas must find its name in that very atlas; being in the
            // common or episode atlas doesn't help it. Only a sprite without an atlas is looked up
            // in those two.
            if (sprite->atlas())
                EXPECT_TRUE(sprite->atlas()->contains(name))
                    << where << " is not in " << sprite->atlas()->name();
            else
                EXPECT_TRUE(common.count(name) || episode.count(name)) << where << " is in no atlas";
        }
        engine::DestroyImmediate(instance);
    }
    EXPECT_GT(named, 0) << "no template names a sprite";
    engine::Resources::clearTemplates();
}

// Every item and currency of the item table has its icon in the Item atlas (mail, rewards, prices show it).
TEST(TemplateSprites, EveryItemOfTheTableHasAnIcon) {
    const std::set<std::string> icons = BuiltAtlasSprites("Item");
    ASSERT_FALSE(icons.empty()) << "the demo content has no Item atlas";
    std::ifstream in(std::filesystem::path(STORY_TEST_SOURCE_DIR) /
                     "content/bundles/scripts/Scripts/ITEM.json");
    // A file that can't be opened reads as empty text, which is no valid JSON, so the assertion
    // below catches it.
    auto table = engine::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(table && table->is_array());
    ASSERT_FALSE(table->empty());
    for (const auto& item : *table) {
        // Icons are named by the item code in decimal: code 200 needs a sprite called "200". An
        // item without a code is looked up as "0".
        const std::string code = std::to_string(item.value("ITEM_CODE", 0));
        EXPECT_TRUE(icons.count(code)) << "item " << code << " has no icon";
    }
}
