// The notice rules, the notice popup's picture cache against a real web request, and the item popup's queue.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>

#include "engine/gfx/texture.h"
#include "engine/net/web_client.h"
#include "engine/storage/files.h"
#include "game/assets/asset_environment.h"
#include "game/assets/packet_manager.h"
#include "game/screens/notice/notice_rules.h"
#include "game/screens/notice/notice_screens.h"
#include "game/screens/notice/ui_item_popup.h"
#include "game/screens/notice/ui_notice.h"
#include "game/screens/title/ui_bundle.h"
#include "game/services/event_log.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

// The defaults describe a notice for any platform with a picture relative to the content address,
// so a case names only the fields it tests.
NoticeData Notice(std::int64_t stdt, std::int64_t eddt, std::string platform = "", int order = 0,
                  std::string image = "notices/a.png") {
    NoticeData n;
    n.STDT = stdt;
    n.EDDT = eddt;
    n.PLATFORM = std::move(platform);
    n.ORDER_BY_ASC = order;
    n.IMAGE_PATH = std::move(image);
    return n;
}

TEST(NoticeRules, ValidityByPlatformAndWindow) {
    // The window is inclusive at its end: valid at t, over at t - 1. An end of 0 leaves the notice
    // open only when the start is 0 too, so a started notice without an end is not valid.
    const std::int64_t t = 1'000'000;
    struct Case {
        const char* what;
        NoticeData notice;
        bool valid;
    } cases[] = {
        {"always", Notice(0, 0), true},
        {"for this platform", Notice(0, 0, "AOS"), true},
        {"for another platform", Notice(0, 0, "IOS"), false},
        {"until later", Notice(0, t + 1), true},
        {"ends this millisecond", Notice(0, t), true},
        {"ended a millisecond ago", Notice(0, t - 1), false},
        {"not started", Notice(t + 1, 0), false},
        {"started, no end", Notice(t - 5, 0), false},
        {"inside its window", Notice(t - 5, t + 5), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeRules::IsValid(c.notice, t), c.valid) << c.what;
}

TEST(NoticeRules, ShownInOrderWithoutTheInvalid) {
    // The notice for the other platform has the lowest order, 0, so it would lead the list if it
    // were not filtered out.
    std::vector<NoticeData> list = {Notice(0, 0, "", 3, "c.png"), Notice(0, 0, "IOS", 0, "ios.png"),
                                    Notice(0, 0, "", 1, "a.png"), Notice(0, 0, "", 2, "b.png")};
    std::vector<std::string> shown;
    for (const NoticeData& n : NoticeRules::ShownNotices(list, 10))
        shown.push_back(n.IMAGE_PATH);
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

TEST(NoticeRules, CacheNamesStayInTheCacheFolder) {
    const fs::path data = "/data";
    // The cache name is the last part of the address without its query and without ".png", so
    // "x.png?v=2" becomes "x". Names that would be empty or start with a dot, plain or
    // percent-encoded, give no path, and neither does another extension. This keeps a
    // server-supplied address from naming a file outside the notices folder.
    struct Case {
        const char* address;
        std::optional<fs::path> path;
    } cases[] = {
        {"http://host/a/0412_banner.png", data / "notices" / "0412_banner"},
        {"notices/welcome_ko.png", data / "notices" / "welcome_ko"},
        {"http://host/x.png?v=2", data / "notices" / "x"},
        {"http://host/..png", std::nullopt},
        {"http://host/a/%2e%2e.png", std::nullopt},
        {"http://host/a/.hidden.png", std::nullopt},
        {"http://host/picture.jpg", std::nullopt},
        {"http://host/.png", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeRules::GetNoticeLocalPath(data, c.address), c.path) << c.address;
}

TEST(NoticeRules, OnlyWebAddressesAreFetched) {
    // Relative addresses are joined to this base, while full http and https ones pass unchanged.
    // Other schemes, rooted paths and paths that climb with ".." give no address.
    const std::string base = "http://127.0.0.1:9/content/";
    EXPECT_EQ(NoticeRules::ResolveAddress("https://host/a.png", base), "https://host/a.png");
    EXPECT_EQ(NoticeRules::ResolveAddress("notices/a.png", base), "http://127.0.0.1:9/content/notices/a.png");
    for (const char* refused :
         {"file:///etc/passwd.png", "ftp://host/a.png", "javascript:x.png", "/abs/a.png", "../up/a.png", ""})
        EXPECT_FALSE(NoticeRules::ResolveAddress(refused, base)) << refused;
    // The base is held to the same rule, so a relative name cannot become a file address through
    // it.
    EXPECT_FALSE(NoticeRules::ResolveAddress("notices/a.png", "file:///content/"))
        << "relative to a file base";
}

// The notice popup and the item popup on the screen stack, with a real web client for the pictures.
struct NoticeScreenTest : ScreenFixture {
    // The asset environment holds this object's address from SetUp until the Reset in TearDown.
    engine::net::WebClient web;
    fs::path data;
    std::vector<GameEvent> events;
    // The id returned by the event log, kept because TearDown needs it to remove the listener that
    // captures this fixture.
    int listener = 0;

    void SetUp() override {
        ScreenFixture::SetUp();
        // The folder lies under the base fixture's root, so it can be set only after the base
        // SetUp has run.
        data = root / "data";
        fs::create_directories(data);
        AssetEnvironment::Configure(&web, data);
        UIBundle::SetContentBaseURL("http://127.0.0.1:1/content/");  // nothing listens there
        NoticeScreens::Install();
        listener = EventLog::Instance().AddListener([this](const GameEvent& e) { events.push_back(e); });
    }
    void TearDown() override {
        EventLog::Instance().RemoveListener(listener);
        // Asks for an instance first, since Instance() should not be called just to dispose of it.
        // Disposal comes before the environment is reset and the web client destroyed.
        if (PacketManager::HasInstance())
            PacketManager::Instance()->DisposeObject();
        AssetEnvironment::Reset();
        UIBundle::SetContentBaseURL("");
        ScreenFixture::TearDown();
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const GameEvent& e : events)
            n += e.m_Kind == kind ? 1 : 0;
        return n;
    }
    // Hands the list to the popup during the push, with 100 as the current time. No frame is
    // stepped, so the caller sees the popup exactly as opening left it.
    UINotice* Open(const std::vector<NoticeData>& list) {
        gm().Push<UINotice>([&](UINotice* notice) { notice->UpdateUI(list, 100); },
                            Constants::kPATH_UI_NOTICE);
        return gm().GetObject<UINotice>();
    }
    // Steps until no download runs. The answers come from the web client's own thread, so the wait is in
    // real time (a loaded machine may take a while), not in frames.
    void Settle(UINotice* notice) {
        // The limit turns a download that hangs into a test failure instead of an endless run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (notice && std::chrono::steady_clock::now() < deadline) {
            bool busy = false;
            // One running slot is enough to keep waiting; the flag is gathered afresh in each
            // pass.
            for (UIBaseNoticeSlot* slot : notice->m_ListSlot)
                busy |= slot->IsDownloading();
            if (!busy)
                return;
            game->step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // FAIL returns from this helper only, so the calling test goes on after the failure is
        // recorded. A null popup returns without waiting.
        if (notice)
            FAIL() << "a download never ended";
    }
    // The description is stored without an extension, and its picture lies beside it under the
    // same name with "_IMAGE" added.
    fs::path Description(const char* name) const { return data / "notices" / name; }
    // Encodes a real picture of the given size, so the decoder and the size check both have
    // something true to work on.
    static std::string Png(int width, int height) {
        auto texture = engine::gfx::Texture::create(width, height);
        texture->fill({200, 100, 50, 255});
        auto bytes = texture->encodePng();
        return std::string(bytes->begin(), bytes->end());
    }
};

TEST_F(NoticeScreenTest, AFailedDownloadLeavesTheSlotBlankAndIsTriedAgainNextTime) {
    UINotice* notice = Open({Notice(0, 0, "", 1, "notices/gone.png")});
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->m_ListSlot.size(), 1u);
    Settle(notice);
    // A height of 0 is how a slot without a picture reads.
    EXPECT_EQ(notice->m_ListSlot[0]->GetTextureHeight(), 0);
    EXPECT_FALSE(fs::exists(Description("gone"))) << "nothing cached";
    EXPECT_EQ(Count("notice-download"), 1);

    notice->OnTouchClose();
    game->step(2);
    notice = Open({Notice(0, 0, "", 1, "notices/gone.png")});
    ASSERT_NE(notice, nullptr);
    // Counted before any frame runs, so the request is made by the opening itself. The failed
    // attempt must leave no mark that would stop it.
    EXPECT_EQ(Count("notice-download"), 2) << "the next opening asks again";
    Settle(notice);
}

TEST_F(NoticeScreenTest, AGoodCacheShowsAtOnceAndADamagedOneIsFetchedAgain) {
    const std::string address = "notices/banner.png";
    const fs::path description = Description("banner");
    const std::string picture = description.string() + "_IMAGE";
    // Both cache files are written by hand, the picture and then the description with its size,
    // its path and the address it came from. This is the state a finished download leaves.
    ASSERT_TRUE(engine::storage::writeBytesAtomic(picture, Png(64, 32)));
    NoticeFileData file{64, 32, picture, address};
    ASSERT_TRUE(NoticeRules::WriteNoticeFile(description, file));

    UINotice* notice = Open({Notice(0, 0, "", 1, address), Notice(0, 0, "", 2, "notices/other.png")});
    ASSERT_NE(notice, nullptr);
    // Checked before any frame or download, so the height can only come from the cached file.
    EXPECT_EQ(notice->m_ListSlot[0]->GetTextureHeight(), 32);
    EXPECT_EQ(Count("notice-download"), 1) << "only the picture not cached is asked for";
    // The second slot starts where the first ends: a height of 32 puts it at -32, since y
    // decreases downward.
    EXPECT_EQ(notice->m_ListSlot[1]->CacheTransform().localPosition().y, -32) << "stacked below the first";
    Settle(notice);
    notice->OnTouchClose();
    game->step(2);

    // Each row spoils one part of the pair and keeps the other usable, so a failure points to a
    // single check.
    struct Damage {
        const char* what;
        std::string picture;
        std::string description;
    } damages[] = {
        {"picture not a PNG", "GIF89a....", engine::json::writeRecord(file)},
        {"picture truncated", Png(64, 32).substr(0, 40), engine::json::writeRecord(file)},
        {"size differs", Png(10, 10), engine::json::writeRecord(file)},
        {"description does not parse", Png(64, 32), "{not json"},
        {"description names another file", Png(64, 32),
         engine::json::writeRecord(NoticeFileData{64, 32, "/etc/passwd", address})},
    };
    // Both files are rewritten for each row, so one kind of damage does not leak into the next,
    // and the events are cleared so that the expected count is 1 every time. The new download
    // fails as well, which keeps the slot blank.
    for (const Damage& d : damages) {
        events.clear();
        ASSERT_TRUE(engine::storage::writeBytesAtomic(picture, d.picture));
        ASSERT_TRUE(engine::storage::writeTextAtomic(description, d.description));
        notice = Open({Notice(0, 0, "", 1, address)});
        ASSERT_NE(notice, nullptr) << d.what;
        EXPECT_EQ(notice->m_ListSlot[0]->GetTextureHeight(), 0) << d.what;
        EXPECT_EQ(Count("notice-download"), 1) << d.what;
        Settle(notice);
        notice->OnTouchClose();
        game->step(2);
    }
}

TEST_F(NoticeScreenTest, ADownloadThatIsNoPngOrTooLargeIsNotKept) {
    UINotice* notice = Open({Notice(0, 0, "", 1, "notices/bad.png")});
    ASSERT_NE(notice, nullptr);
    UIBaseNoticeSlot* slot = notice->m_ListSlot.at(0);
    // The real download has to end first; otherwise its failure could arrive among the answers fed
    // to the slot by hand below.
    Settle(notice);
    slot->ResDownload("", "<html>not a picture</html>");
    // One byte over the limit, so a comparison that is off by one would show.
    slot->ResDownload("", std::string(NoticeRules::kMAX_PICTURE_BYTES + 1, '\x89'));
    EXPECT_EQ(slot->GetTextureHeight(), 0);
    EXPECT_FALSE(fs::exists(Description("bad")));
    // The same slot still accepts a good picture after two refused ones, and only then is the
    // cache written.
    slot->ResDownload("", Png(20, 40));
    EXPECT_EQ(slot->GetTextureHeight(), 40);
    auto cached = NoticeRules::ReadNoticeFile(Description("bad"));
    ASSERT_TRUE(cached);
    // The source is stored as the notice gave it, relative, and not as the resolved web address.
    EXPECT_EQ(cached->SOURCE, "notices/bad.png");
}

TEST_F(NoticeScreenTest, NoValidNoticeClosesAtOnceAndRunsTheOpenersCallback) {
    bool continued = false;
    // Pushed without a list, unlike Open, so the popup finds no notice to show. Closing by itself
    // must still run the callback, or the opener would wait forever.
    gm().Push<UINotice>(Constants::kPATH_UI_NOTICE, [&] { continued = true; });
    game->step(2);
    EXPECT_TRUE(continued);
    EXPECT_FALSE(gm().HasKey<UINotice>());
}

TEST_F(NoticeScreenTest, ThreeGrantsInOneFrameShowOneByOneInOrder) {
    // The first call opens the popup and the second adds two entries behind it. The empty grant
    // adds nothing, which leaves 1 + 2 = 3 entries.
    UIItemPopup::Show({{200, 5, 0}});
    UIItemPopup::Show({{201, 1, 0}, {211, 2, 0}});
    UIItemPopup::Show({});
    UIItemPopup* popup = gm().GetObject<UIItemPopup>();
    ASSERT_NE(popup, nullptr);
    game->step(1);
    std::vector<int> shown{popup->Shown().ITEM_CODE};
    // Two back keys move through the queue and the popup stays open; its pointer remains valid for
    // the third, which closes it.
    for (int i = 0; i < 2; ++i) {
        popup->OnEscapeEvent();
        shown.push_back(popup->Shown().ITEM_CODE);
    }
    EXPECT_EQ(shown, (std::vector<int>{200, 201, 211}));
    EXPECT_EQ(Count("item-shown"), 3);
    int rewards = 0;
    for (kSFX sfx : effects)
        rewards += sfx == kSFX::REWARD ? 1 : 0;
    EXPECT_EQ(rewards, 3) << "the reward sound with each entry";
    popup->OnEscapeEvent();
    game->step(2);
    EXPECT_FALSE(gm().HasKey<UIItemPopup>()) << "the third back key closes it";
    // Opening after the close starts with the new entry, not with a leftover, and raises the event
    // count from 3 to 4.
    UIItemPopup::Show({{202, 1, 0}});
    ASSERT_TRUE(gm().HasKey<UIItemPopup>()) << "a grant after it closed opens it again";
    EXPECT_EQ(gm().GetObject<UIItemPopup>()->Shown().ITEM_CODE, 202);
    EXPECT_EQ(Count("item-shown"), 4);
}

}  // namespace
