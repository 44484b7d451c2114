/*
 * Feeds the bundle opener archives that are wrong on purpose and checks what it refuses and what
 * it logs. Each test writes a zip into its own temp folder with writeRawZip, then opens the file,
 * or reads it back with readAll, changes the bytes and opens them from memory. A refused entry
 * leaves the other entries usable, whereas too many entries or a broken archive gives no bundle at
 * all.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "engine/bundle/bundle.h"
#include "engine/core/log.h"
#include "temp_dir.h"

using namespace engine::bundle;
namespace fs = std::filesystem;

namespace {

// Writes an archive with libzip directly, bypassing the bundle writer's own checks.
void writeRawZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT returns from this helper only, so the calling test still runs on to its own
    // checks.
    ASSERT_TRUE(zip);
    for (const auto& [name, data] : entries) {
        // The source points at the caller's string without copying it, and the 0 tells libzip not
        // to free it. The entries must therefore stay alive until zip_close has read them.
        zip_source_t* src = zip_source_buffer(zip, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(HostileArchive, EntriesThatEscapeAreRefusedTheRestOpens) {
    TempDir dir;
    fs::path file = dir.path() / "evil";
    writeRawZip(file, {{"../../outside.txt", "x"},
                       {"/etc/passwd", "x"},
                       {"a/../../b.txt", "x"},
                       {"a\\..\\b.txt", "x"},
                       {"dir/", ""},
                       {"ok/fine.json", "[]"}});
    engine::LogCapture capture;
    auto bundle = Bundle::openFile(file, "evil");
    ASSERT_TRUE(bundle);
    // Comparing the whole list also shows that the folder entry dir/ is not reported as a path.
    EXPECT_EQ(bundle->paths(), std::vector<std::string>{"ok/fine.json"});
    EXPECT_TRUE(capture.contains("'../../outside.txt' has an unsafe name, refused"));
    EXPECT_TRUE(capture.contains("'/etc/passwd' has an unsafe name, refused"));
    EXPECT_FALSE(bundle->readText("../../outside.txt"));
    EXPECT_EQ(bundle->readText("ok/fine.json"), "[]");
}

TEST(HostileArchive, DeclaredSizesOverTheLimitsAreRefused) {
    TempDir dir;
    fs::path file = dir.path() / "big";
    writeRawZip(file,
                {{"small.txt", "12345"}, {"large.txt", std::string(5000, 'z')}, {"more.txt", "123456"}});
    OpenOptions limits;
    // With these limits small.txt fits with 5 of 8 bytes, large.txt fails the entry limit with
    // 5000 over 1000, and more.txt would bring the total to 5 + 6 = 11.
    limits.m_MaxEntrySize = 1000;
    limits.m_MaxTotalSize = 8;
    engine::LogCapture capture;
    auto bundle = Bundle::openFile(file, "big", limits);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->paths(), std::vector<std::string>{"small.txt"});
    EXPECT_TRUE(capture.contains("'large.txt' declares 5000 bytes (limit 1000), refused"));
    EXPECT_TRUE(capture.contains("'more.txt' goes over the total size limit"));

    // The size limits go back to their defaults, so the three entries can fail only on the count
    // of 2.
    limits = OpenOptions{};
    limits.m_MaxEntries = 2;
    EXPECT_FALSE(Bundle::openFile(file, "big", limits));
}

TEST(HostileArchive, TruncatedOrGarbageArchivesDoNotOpen) {
    TempDir dir;
    fs::path file = dir.path() / "good";
    writeRawZip(file, {{"a.txt", std::string(2000, 'a')}, {"b.txt", "b"}});
    auto bytes = readAll(file);
    engine::LogCapture capture;
    // A zip is read starting from the record at its end, and the first half no longer has it.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    EXPECT_FALSE(Bundle::openMemory(truncated, "t"));
    EXPECT_FALSE(Bundle::openMemory(std::vector<std::uint8_t>(300, 0x50), "g"));
    EXPECT_FALSE(Bundle::openMemory({}, "e"));
    EXPECT_FALSE(Bundle::openFile(dir.path() / "missing", "m"));
}

TEST(HostileArchive, DamagedEntryDataIsAnErrorNotWrongBytes) {
    TempDir dir;
    fs::path file = dir.path() / "crc";
    std::string payload(4000, 'q');
    writeRawZip(file, {{"data.bin", payload}});
    auto bytes = readAll(file);
    // Flip a byte inside the stored data (after the 30-byte local header and the 8-byte name).
    auto pos = std::search(bytes.begin(), bytes.end(), payload.begin(), payload.begin() + 16);
    if (pos == bytes.end())
        pos = bytes.begin() + 30 + 8 + 5;  // deflated: damage the stream instead
    *(pos + 3) ^= 0x5A;
    auto bundle = Bundle::openMemory(bytes, "crc");
    // The archive's directory is intact, so opening succeeds and the damage shows only when the
    // entry is read.
    ASSERT_TRUE(bundle);
    engine::LogCapture capture;
    auto read = bundle->readBytes("data.bin");
    EXPECT_FALSE(read.has_value() && std::string(read->begin(), read->end()) == payload);
    EXPECT_FALSE(read.has_value());
    EXPECT_TRUE(capture.contains("damaged"));
}
