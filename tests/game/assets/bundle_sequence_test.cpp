/*
 * Runs the start sequence from the check to its last phase and compares the phases it passed
 * through, the download question, the server hits and the loaded bundles. `Run` builds a new
 * sequence, connects its callbacks, starts it and pumps frames until it is done, has failed or
 * waits for an answer. The bundle manager and the cache outlive the sequence, so a second `Run` in
 * one test starts from what the first left behind. `Restart` clears the managers in between where
 * a test needs a start from disk.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "engine/bundle/bundle_cache.h"
#include "game/assets/bundle_sequence.h"

namespace {

using P = BundleSequence::kPHASE;

// The shared start sequence against a loopback content server: which phases each outcome of the check
// leads through, when the download question comes, and what is in memory at the end.
class BundleSequenceTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        ServeThreeBundles();
    }

    // Runs one sequence to its end (agreeing to the download when `agree`); the phases it went through.
    std::vector<P> Run(bool ask = true, bool agree = true) {
        m_Phases.clear();
        m_Questions.clear();
        m_Sequence = std::make_unique<BundleSequence>();
        // The callbacks are set before `Start`, because `Start` reports `Checking` before it
        // returns and a later handler would miss it.
        m_Sequence->m_OnPhase = [this](P phase) { m_Phases.push_back(phase); };
        if (ask) {
            m_Sequence->m_OnDownloadQuestion = [this, agree](double megabytes) {
                m_Questions.push_back(megabytes);
                // The answer is given from inside the question callback, so the sequence has to be
                // able to move on while that call is still running.
                if (agree)
                    m_Sequence->ConfirmDownload();
            };
        }
        // Unlike the phases and questions, this count is not cleared by `Run`; it adds up over all
        // runs of one test.
        m_Sequence->m_OnNext = [this] { ++m_Nexts; };
        m_Sequence->Start(m_Fixture.m_Version, m_Server->baseUrl());
        Pump([this] {
            P now = m_Sequence->Phase();
            // `Asking` ends the wait too, since an unanswered question would otherwise keep frames
            // running until the time limit.
            return now == P::Done || now == P::Failed || now == P::Asking;
        });
        // A few more frames let late reports arrive, so that a phase too many would show in the
        // returned list.
        Settle();
        return m_Phases;
    }
    double SizeOf(const std::string& name) {
        // Uses the same unit as the question, 1048576 bytes, so the two can be compared directly.
        return static_cast<double>(std::filesystem::file_size(m_Fixture.folder() / name)) / 1048576.0;
    }
    void Restart() {
        // The cache on disk and the server's hit counts stay as they are; a test that needs counts
        // from zero resets them itself.
        BundleManager::Instance()->DisposeObject();
        PacketManager::Instance()->DisposeObject();
    }

    std::unique_ptr<BundleSequence> m_Sequence;
    std::vector<P> m_Phases;
    std::vector<double> m_Questions;
    int m_Nexts = 0;
};

const std::vector<std::string> kALL{"atlas", "bg", "scripts"};

TEST_F(BundleSequenceTest, NeedToAllAsksForEveryBundleThenDownloadsAndLoadsThem) {
    EXPECT_EQ(Run(), (std::vector<P>{P::Checking, P::Asking, P::Downloading, P::Loading, P::Done}));
    ASSERT_EQ(m_Questions.size(), 1u);
    EXPECT_DOUBLE_EQ(m_Questions[0], SizeOf("atlas") + SizeOf("bg") + SizeOf("scripts"));
    EXPECT_EQ(BundleManager::Instance()->LoadedBundleNames(), kALL);
    // Two more bundles followed the first in each phase.
    EXPECT_EQ(m_Nexts, 4);
}

TEST_F(BundleSequenceTest, NeedToPartAsksOnlyForTheChangedBundle) {
    // Leaves the three bundles loaded, so the second run finds a difference in bg alone.
    Run();
    m_Fixture.change("bg", "Textures/BG/room.json", std::string(3000, 'c'));
    m_Fixture.write();
    EXPECT_EQ(Run(), (std::vector<P>{P::Checking, P::Asking, P::Downloading, P::Loading, P::Done}));
    ASSERT_EQ(m_Questions.size(), 1u);
    EXPECT_DOUBLE_EQ(m_Questions[0], SizeOf("bg"));
    EXPECT_EQ(BundleManager::Instance()->GetBundle("bg")->readText("Textures/BG/room.json").value_or(""),
              std::string(3000, 'c'));
}

TEST_F(BundleSequenceTest, NoneLoadsFromTheCacheWithoutAQuestion) {
    Run();
    // Without this the bundles would still be in memory and the next run would go straight from
    // `Checking` to `Done`.
    Restart();
    m_Server->resetHits();
    EXPECT_EQ(Run(), (std::vector<P>{P::Checking, P::Loading, P::Done}));
    EXPECT_TRUE(m_Questions.empty());
    EXPECT_EQ(BundleManager::Instance()->LoadedBundleNames(), kALL);
    for (const auto& name : kALL)
        EXPECT_EQ(m_Server->hits("AOS/1/" + name), 0) << name;
}

TEST_F(BundleSequenceTest, AlreadyAllExistIsDoneAtOnce) {
    Run();
    EXPECT_EQ(Run(), (std::vector<P>{P::Checking, P::Done}));
    EXPECT_TRUE(m_Questions.empty());
}

TEST_F(BundleSequenceTest, WithoutAQuestionTheDownloadStartsAtOnce) {
    // `Asking` is still reported as a phase, although no handler is set and no one has to confirm.
    EXPECT_EQ(Run(/*ask=*/false),
              (std::vector<P>{P::Checking, P::Asking, P::Downloading, P::Loading, P::Done}));
    EXPECT_EQ(BundleManager::Instance()->LoadedBundleNames(), kALL);
}

TEST_F(BundleSequenceTest, AnUnansweredQuestionDownloadsNothing) {
    // The check itself has fetched the list and the manifest by now; the expectations below
    // concern only the bundle files.
    EXPECT_EQ(Run(true, /*agree=*/false), (std::vector<P>{P::Checking, P::Asking}));
    for (const auto& name : kALL)
        EXPECT_EQ(m_Server->hits("AOS/1/" + name), 0) << name;
    EXPECT_TRUE(BundleManager::Instance()->LoadedBundleNames().empty());
}

TEST_F(BundleSequenceTest, ErrorsEndInFailedAndAStartOverGoesThrough) {
    struct Case {
        const char* m_What;
        std::string m_Path;
    };
    // The first case fails in the check, the second in the download, and both must end in the same
    // phase.
    for (const Case& c : {Case{"the bundle list", "AOS/1/BundleData.json"}, Case{"a bundle", "AOS/1/bg"}}) {
        // Adds the name of the case to failure messages, as both rounds share the same lines.
        SCOPED_TRACE(c.m_What);
        m_Server->set(c.m_Path, {.m_Status = 500});
        EXPECT_EQ(Run().back(), P::Failed);
        EXPECT_FALSE(BundleManager::Instance()->IsLoaded("bg"));
        m_Server->clearOverrides();
        EXPECT_EQ(Run().back(), P::Done);
        EXPECT_EQ(BundleManager::Instance()->LoadedBundleNames(), kALL);
        Restart();
        // Memory is empty after the restart, and this removes bg from the disk too. Otherwise the
        // next round would load bg from the cache, never request it, and so not meet the error set
        // for it.
        AssetEnvironment::Cache()->deleteAll("bg");
    }
}

TEST_F(BundleSequenceTest, ASequenceGoneMidwayHearsNothingMore) {
    int phases = 0;
    {
        // The inner scope destroys the sequence while its check is still under way. The counter
        // lives outside, so it can still be read afterwards.
        BundleSequence sequence;
        sequence.m_OnPhase = [&phases](P) { ++phases; };
        sequence.Start(m_Fixture.m_Version, m_Server->baseUrl());
    }
    EXPECT_EQ(phases, 1);  // Checking
    // Gives the pending check time to finish; a report that still reached the handler would raise
    // the count above 1.
    Settle();
    EXPECT_EQ(phases, 1);
}

}  // namespace
