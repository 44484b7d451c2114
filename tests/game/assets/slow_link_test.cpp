#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "asset_test_support.h"
#include "throttled_proxy.h"

namespace {

using R = BundleManager::kRESULT_TYPE;

std::string noise(std::size_t size) {
    std::mt19937 rng(7);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(rng());
    return bytes;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A link of 40 KB/s that drops every connection after 100 KB: the bundle arrives only by resuming, the
// transfer takes longer than any fixed total limit a short download would get, and the cached file is the
// served one byte for byte.
TEST_F(AssetTest, ABundleOverASlowLinkThatDropsFinishesByResuming) {
    m_Fixture.add("music", {{"Sound/BGM/theme.bin", noise(320 * 1024)}});
    m_Fixture.write();
    Serve();
    ThrottledProxy link(m_Server->port(), 40 * 1024, 100 * 1024);
    const std::string base = "http://127.0.0.1:" + std::to_string(link.port()) + "/content/";

    std::vector<R> results;
    std::vector<float> progress;
    BundleManager* manager = BundleManager::Instance();
    manager->Initialization(m_Fixture.m_Version, true, base);
    manager->ReqBundleData("BundleData.json", false, [&](R r) { results.push_back(r); });
    ASSERT_TRUE(Pump([&] { return !results.empty(); }, 60.0));
    ASSERT_EQ(results.front(), R::NeedToAll);

    results.clear();
    manager->ReqBundleDownload([&](float p) { progress.push_back(p); });
    ASSERT_TRUE(Pump([&] { return !results.empty(); }, 120.0));
    EXPECT_EQ(results, std::vector<R>{R::ProceedToTheNext});
    EXPECT_GE(m_Server->hits("AOS/1/music"), 4) << "resumed after every drop";
    EXPECT_EQ(fileBytes(CacheFile("music")), fileBytes(m_Fixture.folder() / "music"));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress never falls back on a resume";
}

}  // namespace
