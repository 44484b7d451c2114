// The bundle hash fed a piece at a time (as the cache hashes a mapped file) must give the one-shot value for
// every length: a cached file is checked against hashes made elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bundle/hash128.h"

using namespace engine::bundle;

TEST(Hash128Pieces, EveryPieceSizeGivesTheOneShotHash) {
    // Lengths around XXH3's own block and stripe sizes, and one of several megabytes.
    for (std::size_t length : {0u, 1u, 16u, 128u, 129u, 240u, 241u, 1024u, 1025u, 65536u, 3u << 20}) {
        std::string text(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>((i * 131 + length) & 0xFF);
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const Hash128 expected = hashText(text);
        EXPECT_EQ(hashBytes(bytes), expected) << length;
        for (std::size_t piece : {std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
            std::size_t covered = 0;
            const Hash128 inPieces =
                hashInPieces(bytes, piece, [&](std::size_t at, std::size_t size) { covered = at + size; });
            EXPECT_EQ(inPieces, expected) << length << " in pieces of " << piece;
            EXPECT_EQ(covered, length) << length << " in pieces of " << piece;
        }
    }
    EXPECT_EQ(hashText("").toHex(), "99aa06d3014798d86001c324468d497f") << "XXH3-128 of nothing";
}
