/*
 * Runs the bundle manager through its check, download and load phases against the loopback server,
 * and compares reported outcomes, pending counts, server hits and cache files. A test calls
 * `Check` first, which fills the pending lists, then `Download` and `Load`, which work them off.
 * The callback handed over in `Check` also receives the results of the two later phases, so each
 * helper clears the shared `m_Results` before it begins. The parameterised suite at the end
 * replaces single server answers and expects the same sequence to stop with an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "asset_test_support.h"
#include "engine/bundle/bundle_cache.h"

namespace {

using R = BundleManager::kRESULT_TYPE;

class BundleManagerTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        ServeThreeBundles();
    }

    // The instance is looked up on each call because `Restart` disposes of it, and a pointer kept
    // across that would be stale.
    BundleManager* Manager() { return BundleManager::Instance(); }

    // Starts a check and returns its first outcome (Error when none came).
    R Check() {
        m_Results.clear();
        // Packets left from an earlier check are dropped first, so the counts a test reads
        // afterwards belong to this check alone.
        Manager()->ResetDownloadPacket();
        Manager()->ResetLoadPacket();
        Manager()->Initialization(m_Fixture.m_Version, true, m_Server->baseUrl());
        Manager()->ReqBundleData("BundleData.json", false, [this](R r) { m_Results.push_back(r); });
        // Waits for the first outcome only. The callback stays registered and goes on to collect
        // the results of the download and load that follow.
        Pump([this] { return !m_Results.empty(); });
        return m_Results.empty() ? R::Error : m_Results.front();
    }
    // Runs a phase and returns the outcomes it reported.
    std::vector<R> Download() {
        m_Results.clear();
        // Progress values pile up over several downloads, since `m_Progress` is not cleared here.
        Manager()->ReqBundleDownload([this](float p) { m_Progress.push_back(p); });
        // Each bundle reports for itself and the number of reports depends on the case, so the
        // wait is for an idle queue, not for a given number of results.
        Settle();
        return m_Results;
    }
    std::vector<R> Load() {
        m_Results.clear();
        Manager()->ReqBundleLoad(nullptr);
        Settle();
        return m_Results;
    }
    void Restart() {
        // Imitates a new start of the game: what the managers hold in memory goes, while the cache
        // in the data folder stays. The hit counts start from zero, so later expectations see only
        // the requests of the second start.
        Manager()->DisposeObject();
        PacketManager::Instance()->DisposeObject();
        m_Server->resetHits();
    }

    std::vector<R> m_Results;
    std::vector<float> m_Progress;
};

// One result for each of the three served bundles.
const std::vector<R> kThreeSteps{R::ProceedToTheNext, R::ProceedToTheNext, R::ProceedToTheNext};

TEST_F(BundleManagerTest, FreshStartDownloadsEveryBundleThenLoadsThem) {
    ASSERT_EQ(Check(), R::NeedToAll);
    EXPECT_EQ(Manager()->GetDownloadPacketCount(), 3);
    EXPECT_EQ(Manager()->GetLoadPacketCount(), 0);
    auto sizes = Manager()->GetDownloadSizes();
    ASSERT_EQ(sizes.size(), 3u);
    // Sizes come in manifest order, which is the order in which the fixture's bundles were added,
    // so both lists can be walked with one index.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sizes[i], static_cast<std::int64_t>(std::filesystem::file_size(
                                m_Fixture.folder() / m_Fixture.m_Bundles[i].first)));

    EXPECT_EQ(Download(), kThreeSteps);
    EXPECT_FALSE(m_Progress.empty());
    // Downloads go to the cache and are released at once; nothing is in memory yet.
    EXPECT_TRUE(Manager()->LoadedBundleNames().empty());
    // The load list was empty after the check; each finished download has put its bundle there.
    EXPECT_EQ(Manager()->GetLoadPacketCount(), 3);

    EXPECT_EQ(Load(), kThreeSteps);
    // Loads run from the last pending bundle to the first, so this order is not the order of
    // loading.
    EXPECT_EQ(Manager()->LoadedBundleNames(), (std::vector<std::string>{"atlas", "bg", "scripts"}));
    auto bundle = Manager()->GetBundle("scripts");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->readText("Scripts/VALUE.json").value_or(""), "{\"v\":1}");
    // The manifest note in the version folder holds the manifest's address.
    std::ifstream note(m_Data.path() / "1" / "AOS");
    // The empty braces make the end-of-stream iterator, so the whole file is read. A trailing
    // newline in the note would make the comparison below fail.
    std::string text((std::istreambuf_iterator<char>(note)), {});
    EXPECT_EQ(text, m_Server->baseUrl() + "AOS/1/AOS");
    // Every bundle was fetched exactly once: the load phase read the cache.
    for (const auto& [name, entries] : m_Fixture.m_Bundles)
        EXPECT_EQ(m_Server->hits("AOS/1/" + name), 1) << name;
}

TEST_F(BundleManagerTest, SecondStartLoadsFromTheCacheAndAFullyLoadedCheckHasNothingToDo) {
    ASSERT_EQ(Check(), R::NeedToAll);
    Download();
    Load();
    Restart();

    // `None` means nothing to download, yet there is work left: memory is empty after the restart,
    // so three loads from the cache are pending.
    ASSERT_EQ(Check(), R::None);
    EXPECT_EQ(Manager()->GetDownloadPacketCount(), 0);
    EXPECT_EQ(Manager()->GetLoadPacketCount(), 3);
    EXPECT_EQ(Load(), kThreeSteps);
    for (const auto& [name, entries] : m_Fixture.m_Bundles)
        EXPECT_EQ(m_Server->hits("AOS/1/" + name), 0) << name;

    // With the bundles in memory as well, the same check finds neither downloads nor loads.
    EXPECT_EQ(Check(), R::AlreadyAllExist);
    EXPECT_EQ(Manager()->GetLoadPacketCount(), 0);
}

TEST_F(BundleManagerTest, AChangedBundleDownloadsAloneAndReplacesTheLoadedOne) {
    ASSERT_EQ(Check(), R::NeedToAll);
    Download();
    Load();
    // The hash has to be taken now, because the next write puts the new bundle in place of this
    // file.
    auto oldHash = *engine::bundle::hashFile(m_Fixture.folder() / "bg");
    m_Fixture.change("bg", "Textures/BG/room.json", std::string(3000, 'c'));
    m_Fixture.write();
    m_Server->resetHits();

    // The other two bundles are unchanged and still loaded, so they enter neither list; that is
    // why the download and the load below each report one result.
    ASSERT_EQ(Check(), R::NeedToPart);
    EXPECT_EQ(Manager()->GetDownloadPacketCount(), 1);
    // The total is in units of 1048576 bytes, while `GetDownloadSizes` gives bytes.
    EXPECT_DOUBLE_EQ(Manager()->GetDownloadSize(),
                     std::filesystem::file_size(m_Fixture.folder() / "bg") / 1048576.0);
    EXPECT_EQ(Download(), std::vector<R>{R::ProceedToTheNext});
    // The loaded old version was unloaded and its cache entry deleted before the new one came.
    EXPECT_FALSE(Manager()->IsLoaded("bg"));
    EXPECT_FALSE(std::filesystem::exists(m_Data.path() / "bundles" / "bg" / oldHash.toHex()));
    EXPECT_EQ(Load(), std::vector<R>{R::ProceedToTheNext});
    EXPECT_EQ(Manager()->GetBundle("bg")->readText("Textures/BG/room.json").value_or(""),
              std::string(3000, 'c'));
    EXPECT_EQ(m_Server->hits("AOS/1/atlas"), 0);
    EXPECT_EQ(m_Server->hits("AOS/1/scripts"), 0);
}

TEST_F(BundleManagerTest, ADownloadErrorDropsTheQueueReportsOnceAndDeletesTheBundlesCache) {
    // An old version of the failing bundle sits in the cache and must go.
    auto* cache = AssetEnvironment::Cache();
    std::string old = "old";
    // The text is stored under its own hash, so the entry matches its name but is a different
    // version from the one in the manifest.
    ASSERT_TRUE(cache->store("atlas", engine::bundle::hashText(old),
                             std::span(reinterpret_cast<const std::uint8_t*>(old.data()), old.size())));
    m_Server->set("AOS/1/atlas", {.m_Status = 500});

    ASSERT_EQ(Check(), R::NeedToAll);
    EXPECT_EQ(Download(), std::vector<R>{R::Error});
    EXPECT_EQ(PacketManager::Instance()->QueueCount(), 0u);
    EXPECT_FALSE(PacketManager::Instance()->IsDownloading());
    // Downloads run from first to last and atlas is the first, so its failure leaves the two
    // behind it unrequested.
    EXPECT_EQ(m_Server->hits("AOS/1/bg"), 0);
    EXPECT_EQ(m_Server->hits("AOS/1/scripts"), 0);
    EXPECT_TRUE(cache->versionsOf("atlas").empty());

    // The caller starts over and this time it goes through.
    m_Server->clearOverrides();
    // No bundle had reached the cache in the failed round, so the check asks for all three again.
    ASSERT_EQ(Check(), R::NeedToAll);
    EXPECT_EQ(Download(), kThreeSteps);
}

TEST_F(BundleManagerTest, ACorruptedCachedFileIsFetchedAgain) {
    ASSERT_EQ(Check(), R::NeedToAll);
    Download();
    Load();
    Restart();
    {
        // Opening for both reading and writing keeps the existing content. One byte is overwritten
        // and the length stays the same, so comparing sizes would not reveal the change.
        std::fstream file(CacheFile("bg"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(10);
        file.put('X');
    }
    ASSERT_EQ(Check(), R::NeedToPart);
    EXPECT_EQ(Manager()->GetDownloadPacketCount(), 1);
    EXPECT_EQ(Download(), std::vector<R>{R::ProceedToTheNext});
    // The two intact bundles were already pending for load after the check, and the one fetched
    // again joins them, which makes three.
    EXPECT_EQ(Load(), kThreeSteps);
    EXPECT_EQ(m_Server->hits("AOS/1/bg"), 1);
}

TEST_F(BundleManagerTest, ALoadThatFailsReportsErrorDeletesTheCacheAndTheQueueGoesOn) {
    ASSERT_EQ(Check(), R::NeedToAll);
    Download();
    // The cached file vanishes between check and load, and the server no longer has it either.
    std::filesystem::remove(CacheFile("scripts"));
    m_Server->set("AOS/1/scripts", {.m_Status = 404});
    m_Results.clear();
    Manager()->ReqBundleLoad(nullptr);
    Settle();
    // Only the errors are counted, because the bundles loaded after the failure no longer report
    // here.
    EXPECT_EQ(std::count(m_Results.begin(), m_Results.end(), R::Error), 1);
    EXPECT_TRUE(AssetEnvironment::Cache()->versionsOf("scripts").empty());
    // Loads run from the last pending to the first: scripts failed first, the other two still loaded,
    // though their results went to nobody once the callback was forgotten.
    EXPECT_TRUE(Manager()->IsLoaded("atlas"));
    EXPECT_TRUE(Manager()->IsLoaded("bg"));
}

TEST_F(BundleManagerTest, ABundleMissingFromTheSizesCountsZero) {
    // `SetUp` has already written the content once. This second write drops bg from the listed
    // sizes but keeps its file and its manifest entry, so the check still finds three bundles.
    m_Fixture.m_Unsized = {"bg"};
    m_Fixture.write();
    ASSERT_EQ(Check(), R::NeedToAll);
    auto sizes = Manager()->GetDownloadSizes();
    ASSERT_EQ(sizes.size(), 3u);
    // Index 1 is bg, the second bundle added. It keeps its place in the list with a size of 0, so
    // the indexes of the others do not shift.
    EXPECT_EQ(sizes[1], 0);
    EXPECT_GT(sizes[0], 0);
    // It still downloads (its size limit is the general one).
    EXPECT_EQ(Download(), kThreeSteps);
}

TEST_F(BundleManagerTest, AnEmptyBaseUrlChangesNothing) {
    Manager()->Initialization(1, true, m_Server->baseUrl());
    std::string before = Manager()->GetURL();
    // The log is emptied so that the message found below must come from the next call.
    m_Game->log().clear();
    Manager()->Initialization(2, true, "");
    // The version is part of the address, so an unchanged address shows that version 2 was not
    // taken over either.
    EXPECT_EQ(Manager()->GetURL(), before);
    EXPECT_TRUE(m_Game->log().contains("[ BundleManager]::Initialization ] Empty URL"));
    Manager()->Initialization(3, true, "http://x/y");
    // A missing slash is added after the base. The server's own base already ends in one and gets
    // no second, as the address in the manifest note shows.
    EXPECT_EQ(Manager()->GetURL(), "http://x/y/AOS/3/");
}

// Answers that are not what they claim: every one is an Error, nothing is trusted, nothing is written
// outside the data folder, and memory stays bounded by the size limits.
struct HostileCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* m_Name;
    // Runs after `SetUp`, with the content written and the server listening, and before the check
    // sends its first request.
    std::function<void(ContentFixture&, ContentServer&)> m_Arrange;
    bool m_FailsAtCheck;  // else the check passes and the download fails
};

// Inherits the three served bundles and the phase helpers, and adds one `HostileCase` as the
// parameter.
class HostileContentTest : public BundleManagerTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileContentTest, EndsInErrorWithoutTrustingTheAnswer) {
    GetParam().m_Arrange(m_Fixture, *m_Server);
    R first = Check();
    if (GetParam().m_FailsAtCheck) {
        EXPECT_EQ(first, R::Error);
    } else {
        ASSERT_EQ(first, R::NeedToAll);
        auto results = Download();
        // Successes may stand before the error: in `BundleReplaced`, atlas is downloaded before bg
        // fails. So the errors are counted and the list is not compared as a whole.
        EXPECT_EQ(std::count(results.begin(), results.end(), R::Error), 1);
    }
    Settle();
    EXPECT_EQ(PacketManager::Instance()->QueueCount(), 0u);
    EXPECT_TRUE(Manager()->LoadedBundleNames().empty());
    // The manifest note is written to the version folder inside the data folder. With the name
    // `../../evil`, the first step up leaves `1`, the second leaves the data folder, and the file
    // would land beside it, which is where this looks.
    EXPECT_FALSE(std::filesystem::exists(m_Data.path().parent_path() / "evil"));
    for (const auto& [name, entries] : m_Fixture.m_Bundles) {
        // Bundles that arrived before the failing one may remain in the cache, but each version
        // left there has to count as cached under its hash.
        for (const auto& hash : AssetEnvironment::Cache()->versionsOf(name))
            EXPECT_TRUE(AssetEnvironment::Cache()->isCached(name, hash)) << name;
    }
}

std::string ListWith(const std::string& key, const std::string& value) {
    // The key is added to a list that already has it, so the text holds it twice with the given
    // value last. The value is inserted as raw JSON, so a string must bring its own quotes:
    // `"xyz"` with them, not xyz.
    return "{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"00112233445566778899aabbccddeeff\",\"BUNDLE_SIZE\":{},"
           "\"TOTAL_SIZE\":0,"
           "\"" +
           key + "\":" + value + "}";
}

// Makes one test of each case; the last argument names it, so a single case can be picked by a
// filter such as `*ListEndless`.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileContentTest,
    ::testing::Values(
        HostileCase{
            "ListUnreachable",
            [](ContentFixture&, ContentServer& s) { s.set("AOS/1/BundleData.json", {.m_Status = 503}); },
            true},
        HostileCase{
            "ListNotJson",
            [](ContentFixture&, ContentServer& s) { s.set("AOS/1/BundleData.json", {.m_Body = "<html>"}); },
            true},
        HostileCase{"ListSizesNotNumbers",
                    [](ContentFixture&, ContentServer& s) {
                        s.set("AOS/1/BundleData.json",
                              {.m_Body = ListWith("BUNDLE_SIZE", "{\"bg\":\"big\"}")});
                    },
                    true},
        HostileCase{"ListHashMalformed",
                    [](ContentFixture&, ContentServer& s) {
                        s.set("AOS/1/BundleData.json", {.m_Body = ListWith("HASH", "\"xyz\"")});
                    },
                    true},
        HostileCase{"ManifestNameEscapes",
                    [](ContentFixture&, ContentServer& s) {
                        s.set("AOS/1/BundleData.json",
                              {.m_Body = ListWith("MANIFEST_NAME", "\"../../evil\"")});
                    },
                    true},
        HostileCase{
            "ListEndless",
            [](ContentFixture&, ContentServer& s) { s.set("AOS/1/BundleData.json", {.m_Endless = true}); },
            true},
        HostileCase{"ManifestHashLies",
                    [](ContentFixture& f, ContentServer& s) {
                        // This hash is well formed, unlike the one in `ListHashMalformed`, and the
                        // real manifest is still served. Only comparing the received file with the
                        // hash can reveal the mismatch.
                        s.set("AOS/1/BundleData.json",
                              {.m_Body = ListWith("HASH", "\"00112233445566778899aabbccddeeff\"")});
                    },
                    true},
        HostileCase{"ManifestNotAnArchive",
                    [](ContentFixture& f, ContentServer& s) {
                        std::string junk(500, 'j');
                        engine::bundle::BundleList list;
                        list.m_ManifestName = "AOS";
                        // The hash is the true one of the junk, so the comparison of hashes passes
                        // and the error has to come from reading the body as an archive.
                        list.m_Hash = engine::bundle::hashText(junk);
                        s.set("AOS/1/BundleData.json", {.m_Body = list.toJson()});
                        s.set("AOS/1/AOS", {.m_Body = junk});
                    },
                    true},
        HostileCase{"ManifestEndless",
                    [](ContentFixture&, ContentServer& s) { s.set("AOS/1/AOS", {.m_Endless = true}); }, true},
        HostileCase{"BundleTruncated",
                    [](ContentFixture&, ContentServer& s) { s.set("AOS/1/atlas", {.m_CutAfter = 100}); },
                    false},
        HostileCase{
            "BundleReplaced",
            [](ContentFixture&, ContentServer& s) { s.set("AOS/1/bg", {.m_Body = std::string(2000, 'x')}); },
            false},
        HostileCase{"BundleLargerThanListed",
                    [](ContentFixture&, ContentServer& s) {
                        // 1 << 20 is 1048576 bytes, far above the listed size of a bundle with one
                        // short text entry.
                        s.set("AOS/1/scripts", {.m_Body = std::string(1 << 20, 'x')});
                    },
                    false},
        HostileCase{"BundleEndless",
                    [](ContentFixture& f, ContentServer& s) {
                        // Without a listed size only the general limit applies. It is lowered to
                        // 4u << 20, or 4194304 bytes, which the server's pieces of 65536 bytes
                        // reach after 64 writes, so the case ends quickly.
                        f.m_Unsized = {"atlas"};
                        f.write();
                        AssetEnvironment::GetLimits().m_MaxBundleBytes = 4u << 20;
                        s.set("AOS/1/atlas", {.m_Endless = true});
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace
