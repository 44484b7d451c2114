/*
 * Checks that a bundle list survives the trip through its JSON text and that bad text is refused
 * with the offending key in the log. The first test fills a list by hand and compares it with what
 * parse gives back, while the others feed parse literal JSON. They share only kHASH, a 32-digit
 * hex string that serves wherever a valid hash is needed.
 */
#include <gtest/gtest.h>

#include "engine/bundle/bundle_list.h"
#include "engine/core/log.h"

using namespace engine::bundle;

namespace {
const std::string kHASH = "0123456789abcdef0123456789abcdef";
}

TEST(BundleList, RoundTripKeepsOrderAndSizes) {
    BundleList list;
    list.m_ManifestName = "AOS";
    list.m_Hash = *Hash128::fromHex(kHASH);
    // The atlas size does not fit in 32 bits, so a narrower integer on the way would change it,
    // and bg covers a size of zero.
    list.m_BundleSizes = {{"scripts", 10}, {"atlas", 5000000000ull}, {"bg", 0}};
    list.m_TotalSize = 5000000010ull;
    auto back = BundleList::parse(list.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_ManifestName, "AOS");
    EXPECT_EQ(back->m_Hash, list.m_Hash);
    EXPECT_EQ(back->m_BundleSizes, list.m_BundleSizes);
    EXPECT_EQ(back->m_TotalSize, list.m_TotalSize);
    EXPECT_EQ(back->sizeOf("atlas"), 5000000000ull);
    // An unknown name gives 0, so a result of 0 does not by itself mean that the bundle is listed.
    EXPECT_EQ(back->sizeOf("missing"), 0u);
}

TEST(BundleList, WrongTypesAreRefusedWithTheKey) {
    struct Case {
        std::string text;
        const char* key;
    };
    const Case cases[] = {
        {"[1,2]", "not an object"},
        {"{\"HASH\":\"" + kHASH + "\"}", "MANIFEST_NAME"},
        {"{\"MANIFEST_NAME\":5,\"HASH\":\"" + kHASH + "\"}", "MANIFEST_NAME"},
        {"{\"MANIFEST_NAME\":\"../AOS\",\"HASH\":\"" + kHASH + "\"}", "MANIFEST_NAME"},
        {"{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"abc\"}", "HASH"},
        {"{\"MANIFEST_NAME\":\"AOS\",\"HASH\":7}", "HASH"},
        {"{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"" + kHASH + "\",\"BUNDLE_SIZE\":[]}", "BUNDLE_SIZE"},
        {"{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"" + kHASH + "\",\"BUNDLE_SIZE\":{\"bg\":\"12\"}}",
         "BUNDLE_SIZE.bg"},
        {"{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"" + kHASH + "\",\"BUNDLE_SIZE\":{\"bg\":-1}}",
         "BUNDLE_SIZE.bg"},
        {"{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"" + kHASH + "\",\"TOTAL_SIZE\":\"9\"}", "TOTAL_SIZE"},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        EXPECT_FALSE(BundleList::parse(c.text)) << c.text;
        EXPECT_TRUE(capture.contains(c.key)) << c.text;
    }
}

TEST(BundleList, FractionalSizesAreTruncatedAndTotalIsOptional) {
    auto list = BundleList::parse("{\"MANIFEST_NAME\":\"AOS\",\"HASH\":\"" + kHASH +
                                  "\",\"BUNDLE_SIZE\":{\"bg\":12.9}}");
    ASSERT_TRUE(list);
    // The fraction is cut, not rounded: 12.9 gives 12, not 13. The absent total stays 0 and is not
    // summed from the sizes.
    EXPECT_EQ(list->sizeOf("bg"), 12u);
    EXPECT_EQ(list->m_TotalSize, 0u);
}
