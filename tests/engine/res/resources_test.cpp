/*
 * Checks how Resources turns paths into text, JSON settings and object trees, and how cached
 * assets are freed. ResourcesTest writes real files to a temporary folder and points Resources at
 * it, while TemplateTest registers a builder function instead of reading files. The root, the
 * templates and the unload steps belong to Resources itself and not to a fixture, so setup has to
 * come before any load. The cache tests hand no cache to unloadUnused, which shows that it reaches
 * AssetCache objects by itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/asset_cache.h"
#include "engine/res/resources.h"
#include "engine/res/settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct ResourcesTest : ::testing::Test {
    // The process id keeps test programs that run side by side apart. Tests inside one process
    // share this path, so TearDown deletes the whole folder to give the next test a fresh one.
    fs::path dir = fs::temp_directory_path() / ("res_test_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "Scripts");
        fs::create_directories(dir / "Settings");
        write("Scripts/STRING_LOCAL.txt", "hello");
        write("Scripts/SELECT.csv", "a,b");
        write("Scripts/README", "bare");
        write("Settings/AdSetting.json", R"({"interval": 30, "name": "x"})");
        // This JSON stops in the middle, while List.json below is valid JSON but an array. They
        // are two different ways of not being an object.
        write("Settings/Broken.json", R"({"interval": )");
        write("Settings/List.json", R"([1, 2])");
        Resources::setRoot(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

struct TextCase {
    const char* m_Path;
    std::optional<std::string> m_Text;
    const char* m_Log;  // expected log fragment, or nullptr
};

// GoogleTest picks this up by overload lookup and shows the path in its output instead of the raw
// bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.m_Path;
}

class ResourceTextTest : public ResourcesTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ResourceTextTest, LoadsByPathWithoutExtension) {
    const auto& c = GetParam();
    LogCapture log;
    EXPECT_EQ(Resources::loadText(c.m_Path), c.m_Text);
    if (c.m_Log) {
        EXPECT_TRUE(log.contains(c.m_Log)) << c.m_Path;
    } else {
        // A successful load must be silent, so any line at all fails the case.
        EXPECT_TRUE(log.lines().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResourceTextTest,
    ::testing::Values(TextCase{"Scripts/STRING_LOCAL", "hello", nullptr},
                      TextCase{"Scripts/SELECT", "a,b", nullptr}, TextCase{"Scripts/README", "bare", nullptr},
                      TextCase{"Scripts/MISSING", std::nullopt, "Resource not found: 'Scripts/MISSING'"},
                      TextCase{"../secret", std::nullopt, "Resource path refused"},
                      TextCase{"Scripts/../../etc/passwd", std::nullopt, "Resource path refused"},
                      TextCase{"/etc/passwd", std::nullopt, "Resource path refused"},
                      TextCase{"", std::nullopt, "Resource path refused"}));

TEST_F(ResourcesTest, SettingsRecordsByName) {
    auto ad = loadSettings("AdSetting");
    ASSERT_TRUE(ad);
    EXPECT_EQ((*ad)["interval"], 30);
    // Capturing starts after the good load. The four bad names below must then leave at least one
    // line each, which gives the limit of 4. The last name points at a file that exists, yet is
    // refused because it leaves the Settings folder.
    LogCapture log;
    EXPECT_FALSE(loadSettings("Broken"));
    EXPECT_FALSE(loadSettings("List"));
    EXPECT_FALSE(loadSettings("Missing"));
    EXPECT_FALSE(loadSettings("../Scripts/STRING_LOCAL"));
    EXPECT_TRUE(log.contains("not a JSON object"));
    EXPECT_TRUE(log.contains("Resource not found: 'Settings/Missing'"));
    EXPECT_TRUE(log.contains("Settings name refused"));
    EXPECT_GE(log.lines().size(), 4u);
}

// Remembers whether m_Button was already set when onCreate ran, so a test can tell afterwards when
// the hook was called.
class Marker : public Component {
    ENGINE_COMPONENT(Marker, Component)
public:
    GameObject* m_Button = nullptr;
    bool m_WiredAtCreate = false;
    void onCreate() override { m_WiredAtCreate = m_Button != nullptr; }
};

struct TemplateTest : ::testing::Test {
    Scene scene;
    void SetUp() override {
        Resources::registerTemplate("UI/Title/UITitle", [](GameObject* parent) {
            auto* root = GameObject::create("UITitle", parent);
            // The button is assigned only after addComponent returns. If addComponent ran onCreate
            // at once, the hook would see null and m_WiredAtCreate would stay false.
            auto* marker = root->addComponent<Marker>();
            marker->m_Button = GameObject::create("StartButton", root);
            return root;
        });
    }
    void TearDown() override { Resources::clearTemplates(); }
};

TEST_F(TemplateTest, InstantiateBuildsUnderTheParentAndRunsHooksOnTheWiredTree) {
    auto* uiRoot = GameObject::create("UIRoot");
    auto* title = Resources::instantiate("UI/Title/UITitle", uiRoot);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parent(), uiRoot);
    EXPECT_NE(title->find("StartButton"), nullptr);
    EXPECT_TRUE(title->getComponent<Marker>()->m_WiredAtCreate);
}

TEST_F(TemplateTest, UnknownPathGivesNothingAndALogLine) {
    LogCapture log;
    EXPECT_EQ(Resources::instantiate("UI/Missing/UIMissing"), nullptr);
    EXPECT_TRUE(log.contains("Unknown template: 'UI/Missing/UIMissing'"));
}

TEST_F(TemplateTest, TemplateThatInstantiatesItselfIsRefused) {
    Resources::registerTemplate("Loop", [](GameObject* parent) {
        auto* root = GameObject::create("Loop", parent);
        // The nested call asks for the template still being built. It is refused with a log line
        // instead of recursing forever, and the outer call still returns its root.
        Resources::instantiate("Loop", root);
        return root;
    });
    LogCapture log;
    EXPECT_NE(Resources::instantiate("Loop"), nullptr);
    EXPECT_TRUE(log.contains("instantiates itself"));
}

class Picture : public Asset {
public:
    using Asset::Asset;
};

TEST(AssetCacheTest, UnloadUnusedFreesOnlyWhatNothingHolds) {
    AssetCache<Picture> cache;
    int loads = 0;
    auto load = [&](const char* name) {
        // The inner function runs only on a cache miss, so loads counts misses and not requests.
        return cache.getOrLoad(name, [&] {
            ++loads;
            return std::make_shared<Picture>(name);
        });
    };
    // The live count covers assets made elsewhere too, so the checks compare with this starting
    // value.
    size_t before = Asset::liveCount();
    auto held = load("bg_room");
    load("bg_street");  // nothing holds it after this line
    EXPECT_EQ(Asset::liveCount(), before + 2) << "the cache keeps loaded assets until unloading";
    EXPECT_EQ(load("bg_street")->name(), "bg_street");
    EXPECT_EQ(loads, 2) << "a cached asset is not loaded twice";

    // Only bg_street is freed, since held still shares bg_room: the live count goes from before +
    // 2 to before + 1.
    EXPECT_EQ(Resources::unloadUnused(), 1u);
    EXPECT_EQ(Asset::liveCount(), before + 1);
    EXPECT_EQ(held->name(), "bg_room") << "a live handle survives";
    EXPECT_EQ(load("bg_room"), held) << "still found while held";
    load("bg_street");
    EXPECT_EQ(loads, 3) << "a freed asset loads again";

    held.reset();
    Resources::unloadUnused();
    EXPECT_EQ(Asset::liveCount(), before);
    EXPECT_EQ(cache.size(), 0u);
}

TEST(AssetCacheTest, UnloadStepsRunAfterTheCachesAndAddWhatTheyFreed) {
    // A cache of another layer: it holds its pictures until the unload, like a bundle's object map.
    static std::vector<AssetRef<Picture>> held;
    // These variables are static because the step registered below outlives this test body and
    // would otherwise refer to dead locals.
    static bool cachesTrimmedFirst = false;
    static AssetCache<Picture> cache;
    static bool added = false;
    // Keeps a repeated run in the same process from registering the step twice.
    if (!added) {
        added = true;
        Resources::addUnloadStep([] {
            cachesTrimmedFirst = cache.find("inner") == nullptr;
            const size_t freed = held.size();
            held.clear();
            return freed;
        });
    }
    cache.getOrLoad("inner", [] { return std::make_shared<Picture>("inner"); });
    held = {std::make_shared<Picture>("a"), std::make_shared<Picture>("b")};
    const size_t before = Asset::liveCount();
    // One picture comes from the cache and two from the step, so the total is 1 + 2 = 3.
    EXPECT_EQ(Resources::unloadUnused(), 3u);
    EXPECT_TRUE(cachesTrimmedFirst);
    EXPECT_EQ(Asset::liveCount(), before - 3);
}
}  // namespace
