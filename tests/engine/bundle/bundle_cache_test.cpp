/*
 * Takes bundles through their whole life: written from entries, stored in a cache under name and
 * hash, opened, read, trimmed and unloaded. Each test works in its own temporary folder, builds
 * its files there and then often damages or replaces them to see what the cache and the reader
 * refuse. Two checks are kept apart throughout: the hash of the whole file, which the cache relies
 * on, and the CRC of a single entry. Asset loaders and the write fault are process-wide, so a test
 * that sets one also takes it back.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/bundle/atomic_file.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/manifest.h"
#include "engine/core/log.h"
#include "temp_dir.h"

using namespace engine::bundle;
namespace fs = std::filesystem;

namespace {

const std::string kPREFIX = "Assets/Editor Default Resources/BundleResources/";

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// The paths are not in sorted order, so the check for sorted paths proves something. KNOCK comes
// with two extensions to make its stem ambiguous, and one entry asks for compression while the
// others do not.
std::vector<BundleEntry> sampleEntries() {
    return {
        {kPREFIX + "Sounds/SFX/BELL.wav", bytesOf("bell"), false},
        {kPREFIX + "Scripts/ITEM.json", bytesOf("[{\"ITEM_CODE\":200}]"), true},
        {kPREFIX + "Sounds/SFX/KNOCK.wav", bytesOf("knock"), false},
        {kPREFIX + "Sounds/SFX/KNOCK.ogg", bytesOf("knock2"), false},
    };
}

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    // Truncates first, so damaged content shorter than the old file leaves no old bytes behind it.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::size_t filesIn(const fs::path& dir) {
    std::size_t n = 0;
    // With an error code a folder that does not exist gives the end iterator, and so a count of 0,
    // instead of an exception.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_regular_file())
            ++n;
    }
    return n;
}

// A bundle file on disk together with the hash of its content, the pair the cache asks for.
struct Built {
    fs::path m_File;
    Hash128 m_Hash;
};

Built buildSample(const TempDir& dir, const std::string& name = "sfx") {
    // Written beside the cache's data folder and not in it, so a lookup in the cache cannot find
    // it before it is stored.
    Built b{dir.path() / ("out-" + name), {}};
    EXPECT_TRUE(writeBundle(b.m_File, sampleEntries()));
    // The result is used without a check, so the write above must have produced a readable file.
    b.m_Hash = *hashFile(b.m_File);
    return b;
}

}  // namespace

TEST(BundleRoundTrip, BuildCacheVerifyLoadUnload) {
    TempDir dir;
    Built built = buildSample(dir);
    BundleCache cache(dir.path() / "data");
    ASSERT_TRUE(cache.ready());
    EXPECT_FALSE(cache.isCached("sfx", built.m_Hash));
    ASSERT_TRUE(cache.storeFile("sfx", built.m_Hash, built.m_File));
    // The layout on disk is bundles, then the bundle's name, then the hash in hex as the file
    // name, so versions of one bundle lie side by side.
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "bundles" / "sfx" / built.m_Hash.toHex()));
    EXPECT_TRUE(cache.isCached("sfx", built.m_Hash));

    auto bundle = cache.load("sfx", built.m_Hash);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "sfx");
    EXPECT_EQ(bundle->paths().size(), 4u);
    EXPECT_TRUE(std::is_sorted(bundle->paths().begin(), bundle->paths().end()));

    EXPECT_EQ(bundle->readText(kPREFIX + "Scripts/ITEM.json"), "[{\"ITEM_CODE\":200}]");
    EXPECT_EQ(bundle->readText(kPREFIX + "Sounds/SFX/BELL"), "bell");  // by stem
    EXPECT_FALSE(bundle->readText(kPREFIX + "Sounds/SFX/BELL.ogg"));   // an extension is exact
    {
        // The capture lives only in this block, so the message it finds comes from the ambiguous
        // lookup.
        engine::LogCapture capture;
        EXPECT_FALSE(bundle->resolve(kPREFIX + "Sounds/SFX/KNOCK"));  // .wav and .ogg: ambiguous
        EXPECT_TRUE(capture.contains("ambiguous"));
    }
    EXPECT_FALSE(bundle->readText(kPREFIX + "Scripts/NONE.json"));

    auto text = bundle->load<std::string>(kPREFIX + "Scripts/ITEM.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(bundle->load<std::string>(kPREFIX + "Scripts/ITEM"), text);  // made once
    auto bytes = bundle->load<std::vector<std::uint8_t>>(kPREFIX + "Sounds/SFX/BELL");
    ASSERT_TRUE(bytes);
    // Three loads but two objects: the text asked for by path and by stem counts once, the bytes
    // of BELL count as the other.
    EXPECT_EQ(bundle->objectCount(), 2u);

    // Unloading drops the bundle's own hold on its objects. The text lives on through the handle
    // kept here, but nothing new can be loaded.
    bundle->unload();
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(bundle->objectCount(), 0u);
    EXPECT_EQ(*text, "[{\"ITEM_CODE\":200}]");  // a handle held elsewhere stays valid
    EXPECT_FALSE(bundle->load<std::string>(kPREFIX + "Scripts/ITEM.json"));
}

namespace {
// A type that has no loader until the test registers one.
struct FakeTexture {
    std::string m_Name;
    std::size_t m_Size;
};
}  // namespace

TEST(BundleRoundTrip, RegisteredLoaderGetsTheAssetName) {
    TempDir dir;
    std::vector<BundleEntry> entries{{kPREFIX + "Textures/BG/harbor.png", bytesOf("PNGDATA"), false},
                                     {kPREFIX + "Textures/BG/broken.png", bytesOf("x"), false}};
    ASSERT_TRUE(writeBundle(dir.path() / "bg", entries));
    auto bundle = Bundle::openFile(dir.path() / "bg", "bg");
    ASSERT_TRUE(bundle);
    // The failure is not remembered: the same path loads once a loader has been registered.
    EXPECT_FALSE(bundle->load<FakeTexture>(kPREFIX + "Textures/BG/harbor.png"));  // no loader yet
    AssetLoaders::set<FakeTexture>([](const AssetData& d) -> std::shared_ptr<FakeTexture> {
        // Stands for a decoder that rejects its data. The one-byte entry ends up here, and its
        // load gives null.
        if (d.m_Bytes.size() < 4)
            return nullptr;
        return std::make_shared<FakeTexture>(FakeTexture{std::string(d.m_Name), d.m_Bytes.size()});
    });
    auto tex = bundle->load<FakeTexture>(kPREFIX + "Textures/BG/harbor.png");
    ASSERT_TRUE(tex);
    // The loader gets the bare name, without folder or extension.
    EXPECT_EQ(tex->m_Name, "harbor");
    EXPECT_EQ(tex->m_Size, 7u);
    EXPECT_FALSE(bundle->load<FakeTexture>(kPREFIX + "Textures/BG/broken.png"));
    // Loaders are registered for the whole process, so this one is removed before other tests run.
    AssetLoaders::clear<FakeTexture>();
}

namespace {
// Counts pictures through its constructor and destructor: s_Made only grows during a test, while
// s_Alive falls when a picture is destroyed. Comparing the two tells a picture that was kept from
// one that was made again.
struct CountedPicture {
    static inline int s_Made = 0;
    static inline int s_Alive = 0;
    explicit CountedPicture(std::string name) : m_Name(std::move(name)) {
        ++s_Made;
        ++s_Alive;
    }
    ~CountedPicture() { --s_Alive; }
    std::string m_Name;
};

// A bundle of three pictures with a loader that counts what it makes.
class BundleObjectTrim : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are static and would otherwise carry over from the test before.
        CountedPicture::s_Made = CountedPicture::s_Alive = 0;
        std::vector<BundleEntry> entries{{kPREFIX + "Textures/BG/harbor.png", bytesOf("harbor"), false},
                                         {kPREFIX + "Textures/BG/street.png", bytesOf("street"), false},
                                         {kPREFIX + "Textures/BG/room.png", bytesOf("room"), false}};
        ASSERT_TRUE(writeBundle(m_Dir.path() / "bg", entries));
        m_Bundle = Bundle::openFile(m_Dir.path() / "bg", "bg");
        ASSERT_TRUE(m_Bundle);
        // Builds the picture in place, so one load that makes an object adds exactly one to the
        // counters.
        AssetLoaders::set<CountedPicture>(
            [](const AssetData& d) { return std::make_shared<CountedPicture>(std::string(d.m_Name)); });
    }
    void TearDown() override { AssetLoaders::clear<CountedPicture>(); }

    std::shared_ptr<CountedPicture> load(const std::string& name) {
        return m_Bundle->load<CountedPicture>(kPREFIX + "Textures/BG/" + name + ".png");
    }

    TempDir m_Dir;
    std::shared_ptr<Bundle> m_Bundle;
};
}  // namespace

TEST_F(BundleObjectTrim, HeldObjectStaysTheSameUnreferencedOneIsMadeAgain) {
    auto held = load("harbor");
    load("street");  // nothing holds it after this line
    // The bundle still holds the picture from the line before, so this load makes nothing; the two
    // made so far are harbor and street.
    EXPECT_EQ(load("street")->m_Name, "street");
    EXPECT_EQ(CountedPicture::s_Made, 2) << "kept by the bundle until a trim";

    // Frees street, which only the bundle holds, and returns the number freed. Harbor stays
    // because the test has a handle to it.
    EXPECT_EQ(Bundle::trimUnreferencedObjects(), 1u);
    EXPECT_EQ(CountedPicture::s_Alive, 1);
    EXPECT_EQ(m_Bundle->objectCount(), 1u);
    EXPECT_EQ(held->m_Name, "harbor") << "a live handle survives the trim";
    EXPECT_EQ(load("harbor"), held) << "still the same object while held";
    EXPECT_EQ(load("street")->m_Name, "street");
    // Harbor, street, and street once more after the trim; the load of harbor found the living
    // object.
    EXPECT_EQ(CountedPicture::s_Made, 3) << "a freed object is made again from its entry";
}

// A trim also gives up the bundle's own hold on objects that others still use, without counting
// them as freed. From then on the last outside handle decides how long the object lives.
TEST_F(BundleObjectTrim, ObjectHeldDuringATrimGoesWithItsLastHandle) {
    auto held = load("room");
    EXPECT_EQ(Bundle::trimUnreferencedObjects(), 0u);
    held.reset();
    EXPECT_EQ(CountedPicture::s_Alive, 0) << "the bundle stopped holding it at the trim";
    EXPECT_EQ(m_Bundle->objectCount(), 0u);
    // Makes a second room picture, and the bundle holds that one again although the temporary
    // handle is gone at the end of the line.
    EXPECT_EQ(load("room")->m_Name, "room");
    EXPECT_EQ(CountedPicture::s_Made, 2);

    // Asked for again after a trim, the bundle holds it once more until the next one.
    auto again = load("room");
    again.reset();
    EXPECT_EQ(CountedPicture::s_Alive, 1);
    EXPECT_EQ(Bundle::trimUnreferencedObjects(), 1u);
    EXPECT_EQ(CountedPicture::s_Alive, 0);
}

TEST_F(BundleObjectTrim, UnloadLeavesHeldObjectsValid) {
    auto held = load("harbor");
    load("street");
    m_Bundle->unload();
    // Street went with the bundle's hold on it, and harbor remains through its handle.
    EXPECT_EQ(CountedPicture::s_Alive, 1);
    EXPECT_EQ(held->m_Name, "harbor");
    EXPECT_FALSE(load("street")) << "an unloaded bundle makes nothing";
    // The unloaded bundle has no objects left, so there is nothing to free, and harbor is not
    // touched.
    EXPECT_EQ(Bundle::trimUnreferencedObjects(), 0u);
}

TEST(BundleCacheVerify, CorruptOrTruncatedFileIsDeletedAndNotCached) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
    };
    // One case keeps the size and changes the content, one shortens the file, and one leaves it
    // empty, so a check of the size alone would miss the first.
    const Case cases[] = {
        {"one byte changed", [](std::vector<std::uint8_t>& b) { b[b.size() / 2] ^= 0x40; }},
        {"truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 7); }},
        {"emptied", [](std::vector<std::uint8_t>& b) { b.clear(); }},
    };
    // Asked whether it is cached, or loaded straight away: the load reads the file its own way (one
    // mapping, hashed) and must refuse the damage on its own.
    for (bool loadFirst : {false, true}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + (loadFirst ? ", loaded first" : "");
            TempDir dir;
            Built built = buildSample(dir);
            BundleCache cache(dir.path() / "data");
            ASSERT_TRUE(cache.storeFile("sfx", built.m_Hash, built.m_File));
            // Loads the good file first, which shows that an earlier success does not spare the
            // file a later check. The bundle is dropped at once, so it no longer uses the file
            // when the damage is written.
            ASSERT_TRUE(cache.load("sfx", built.m_Hash));
            fs::path cached = cache.pathOf("sfx", built.m_Hash);
            auto bytes = readAll(cached);
            c.damage(bytes);
            writeAll(cached, bytes);
            engine::LogCapture capture;
            // Only the first question after the damage differs between the two rounds. Either way
            // the file must be gone afterwards, and the reason logged.
            if (loadFirst) {
                EXPECT_FALSE(cache.load("sfx", built.m_Hash)) << what;
            } else {
                EXPECT_FALSE(cache.isCached("sfx", built.m_Hash)) << what;
            }
            EXPECT_FALSE(fs::exists(cached)) << what;
            EXPECT_TRUE(capture.contains("does not match")) << what;
            // Asked again now that the file has been deleted, both calls must report a plain miss.
            EXPECT_FALSE(cache.load("sfx", built.m_Hash)) << what;
            EXPECT_FALSE(cache.isCached("sfx", built.m_Hash)) << what;
        }
    }
}

// A bundle read from its mapped file keeps the bytes it was opened on: the cache replacing the file (a new
// version stored under the same name and hash after a deletion) does not change what it reads.
TEST(BundleCacheVerify, LoadedBundleReadsTheFileItHashedAfterTheFileIsReplaced) {
    TempDir dir;
    Built built = buildSample(dir);
    BundleCache cache(dir.path() / "data");
    ASSERT_TRUE(cache.storeFile("sfx", built.m_Hash, built.m_File));
    auto bundle = cache.load("sfx", built.m_Hash);
    ASSERT_TRUE(bundle);
    // Removes the file on disk while the bundle is still open on it; the store below then puts a
    // new file at the same path.
    cache.deleteAll("sfx");
    ASSERT_TRUE(cache.storeFile("sfx", built.m_Hash, built.m_File));
    for (const auto& entry : sampleEntries()) {
        auto read = bundle->readBytes(entry.m_Path);
        ASSERT_TRUE(read) << entry.m_Path;
        EXPECT_EQ(*read, entry.m_Bytes) << entry.m_Path;
    }
}

TEST(BundleCacheVerify, BytesThatFailTheirHashAreNeverStored) {
    TempDir dir;
    BundleCache cache(dir.path());
    auto bytes = bytesOf("bundle bytes");
    // A well-formed hash that belongs to other content, so only comparing it with the bytes can
    // reveal the mismatch.
    Hash128 wrong = hashText("something else");
    EXPECT_FALSE(cache.store("bg", wrong, bytes));
    EXPECT_FALSE(fs::exists(cache.pathOf("bg", wrong)));
    EXPECT_TRUE(cache.store("bg", hashBytes(bytes), bytes));
    EXPECT_TRUE(cache.isCached("bg", hashBytes(bytes)));
}

// A write that breaks off must look as if it had never started: no file under the final name, no
// temporary file, and a later store works.
TEST(BundleCacheWrite, InterruptedWriteLeavesNoHalfFile) {
    TempDir dir;
    BundleCache cache(dir.path());
    std::vector<std::uint8_t> bytes(100000, 7);
    Hash128 hash = hashBytes(bytes);
    // Makes the write fail part way, since 4096 is far less than the 100000 bytes to be stored.
    setWriteFaultForTesting(4096);
    bool stored = cache.store("bg", hash, bytes);
    // Lifted before any check, because the setting is global and the last store in this test has
    // to succeed.
    setWriteFaultForTesting(std::nullopt);
    EXPECT_FALSE(stored);
    EXPECT_FALSE(fs::exists(cache.pathOf("bg", hash)));
    EXPECT_EQ(filesIn(cache.root()), 0u);  // the temporary file is gone too
    EXPECT_FALSE(cache.isCached("bg", hash));
    EXPECT_TRUE(cache.store("bg", hash, bytes));
}

TEST(BundleCacheWrite, LeftoverFromAKilledRunIsRemovedAtStart) {
    TempDir dir;
    std::vector<std::uint8_t> bytes(5000, 3);
    Hash128 hash = hashBytes(bytes);
    fs::path folder = dir.path() / "bundles" / "bg";
    fs::create_directories(folder);
    // Carries the hash like a real version but ends in the temporary suffix, which marks it as a
    // write that was never finished.
    fs::path leftover = folder / (hash.toHex() + ".4242-1-0" + kTEMP_SUFFIX);
    writeAll(leftover, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1000));
    // Built only after the leftover is in place, because the constructor is what cleans up.
    BundleCache cache(dir.path());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(cache.isCached("bg", hash));
}

// Two contents under one name are two versions, told apart by their hashes. Deleting by name
// removes both and must not reach another bundle's folder.
TEST(BundleCacheVersions, DeleteAllRemovesEveryVersionOfOneName) {
    TempDir dir;
    BundleCache cache(dir.path());
    auto a = bytesOf("version a"), b = bytesOf("version b"), other = bytesOf("other");
    ASSERT_TRUE(cache.store("bg", hashBytes(a), a));
    ASSERT_TRUE(cache.store("bg", hashBytes(b), b));
    ASSERT_TRUE(cache.store("sfx", hashBytes(other), other));
    EXPECT_EQ(cache.versionsOf("bg").size(), 2u);
    cache.deleteAll("bg");
    EXPECT_TRUE(cache.versionsOf("bg").empty());
    EXPECT_FALSE(cache.isCached("bg", hashBytes(a)));
    EXPECT_TRUE(cache.isCached("sfx", hashBytes(other)));
}

TEST(BundleCacheVersions, NamesThatLeaveTheCacheAreRefused) {
    TempDir dir;
    BundleCache cache(dir.path() / "data");
    auto bytes = bytesOf("x");
    engine::LogCapture capture;
    // Taken as part of a path, this name would climb out of the bundles folder into data.
    EXPECT_FALSE(cache.store("../escape", hashBytes(bytes), bytes));
    // As folder names these two would mean the folder above the bundles and the bundles folder
    // itself, so accepting them would delete far more than one bundle.
    cache.deleteAll("..");
    cache.deleteAll(".");
    EXPECT_TRUE(fs::exists(cache.root()));
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "escape"));
    EXPECT_TRUE(capture.contains("refused"));
}

// The same entries must give the same file, since the cache tells versions apart by the hash of
// the file; a changing order or time stamp would make equal content look new.
TEST(BundleWriter, IdenticalInputGivesIdenticalBytes) {
    TempDir dir;
    auto entries = sampleEntries();
    ASSERT_TRUE(writeBundle(dir.path() / "a", entries));
    std::reverse(entries.begin(), entries.end());  // input order does not matter
    ASSERT_TRUE(writeBundle(dir.path() / "b", entries));
    EXPECT_EQ(readAll(dir.path() / "a"), readAll(dir.path() / "b"));
    EXPECT_EQ(*hashFile(dir.path() / "a"), *hashFile(dir.path() / "b"));
    // One extra byte in a single entry must be enough to change the hash.
    entries[0].m_Bytes.push_back('!');
    ASSERT_TRUE(writeBundle(dir.path() / "c", entries));
    EXPECT_NE(*hashFile(dir.path() / "a"), *hashFile(dir.path() / "c"));
}

// A path that climbs upwards or appears twice fails the whole bundle, and for the first the test
// also makes sure that no file is left. An empty list is valid and gives a bundle without paths.
TEST(BundleWriter, RefusesUnsafeAndRepeatedPaths) {
    TempDir dir;
    EXPECT_FALSE(writeBundle(dir.path() / "x", {{"../x", bytesOf("1")}}));
    EXPECT_FALSE(writeBundle(dir.path() / "y", {{"a.txt", bytesOf("1")}, {"a.txt", bytesOf("2")}}));
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
    EXPECT_TRUE(writeBundle(dir.path() / "empty", {}));
    auto empty = Bundle::openFile(dir.path() / "empty", "share");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->paths().empty());
}

TEST(BundleCrc, ZeroMeansNoCheckOtherwiseMustMatch) {
    TempDir dir;
    Built built = buildSample(dir);
    std::uint32_t crc = *crc32File(built.m_File);
    // Default options carry a CRC of zero, which switches the check off.
    EXPECT_TRUE(Bundle::openFile(built.m_File, "sfx", OpenOptions{}));
    EXPECT_TRUE(Bundle::openFile(built.m_File, "sfx", OpenOptions{crc}));
    engine::LogCapture capture;
    // Flipping the lowest bit gives a value that surely differs from the file's CRC.
    EXPECT_FALSE(Bundle::openFile(built.m_File, "sfx", OpenOptions{crc ^ 1u}));
    EXPECT_TRUE(capture.contains("CRC"));
    // The CRC is checked for a bundle opened from memory just as for one opened from a file.
    EXPECT_FALSE(Bundle::openMemory(readAll(built.m_File), "sfx", OpenOptions{crc ^ 1u}));
    EXPECT_TRUE(Bundle::openMemory(readAll(built.m_File), "sfx", OpenOptions{crc}));
}

TEST(Manifest, OrderIsKeptThroughTheManifestBundle) {
    TempDir dir;
    Manifest m;
    // Not in alphabetical order, so a manifest that sorted its names would fail here. The hash of
    // the name serves only as a value that can be recognised later.
    for (const char* name : {"scripts", "atlas", "bg", "screeneffect", "character"}) {
        m.m_Bundles.push_back({name, hashText(name)});
    }
    std::string json = m.toJson();
    // The manifest travels as an ordinary entry at a fixed path inside its own bundle, which is
    // where fromBundle finds it.
    ASSERT_TRUE(writeBundle(dir.path() / "AOS", {{Manifest::kASSET_PATH, bytesOf(json)}}));
    auto bundle = Bundle::openFile(dir.path() / "AOS", "AOS");
    ASSERT_TRUE(bundle);
    auto back = Manifest::fromBundle(*bundle);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->names(),
              (std::vector<std::string>{"scripts", "atlas", "bg", "screeneffect", "character"}));
    ASSERT_TRUE(back->find("bg"));
    EXPECT_EQ(back->find("bg")->m_Hash, hashText("bg"));
    EXPECT_FALSE(back->find("sfx"));
}

// Each text breaks one rule: valid JSON, a bundle list, the list being an array, names that stay
// inside the cache, no name twice, a hash of full length, and a hash given as a string.
TEST(Manifest, RefusesWhatWouldBreakTheCache) {
    const std::string h = hashText("x").toHex();
    const std::string cases[] = {
        "not json",
        "{}",
        "{\"bundles\": {}}",
        "{\"bundles\": [{\"name\": \"../up\", \"hash\": \"" + h + "\"}]}",
        "{\"bundles\": [{\"name\": \"bg\", \"hash\": \"" + h + "\"}, {\"name\": \"bg\", \"hash\": \"" + h +
            "\"}]}",
        "{\"bundles\": [{\"name\": \"bg\", \"hash\": \"1234\"}]}",
        "{\"bundles\": [{\"name\": \"bg\", \"hash\": 5}]}",
    };
    engine::LogCapture capture;
    for (const auto& text : cases)
        EXPECT_FALSE(Manifest::parse(text)) << text;
    // Has the same shape as the refused texts but no defect, which shows that they were refused
    // for their defects and not for their form.
    EXPECT_TRUE(Manifest::parse("{\"bundles\": [{\"name\": \"bg\", \"hash\": \"" + h + "\"}]}"));
}

namespace {

// How libzip keeps each entry of an archive: true when stored uncompressed.
std::map<std::string, bool> storedEntries(const fs::path& file) {
    std::map<std::string, bool> stored;
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
    EXPECT_TRUE(zip);
    // EXPECT does not leave the function, so the null archive has to be handled here.
    if (!zip)
        return stored;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        stored[st.name] = st.comp_method == ZIP_CM_STORE;
    }
    // Closes the archive without writing anything back.
    zip_discard(zip);
    return stored;
}

}  // namespace

TEST(BundleWriter, KeepsWhatDeflateBarelyShrinksStored) {
    TempDir dir;
    std::vector<std::uint8_t> noise(64 * 1024);
    // A fixed start value gives the same noise on each run. The top byte of each state is used
    // because the low bits of such a generator repeat quickly.
    std::uint32_t state = 12345;
    for (auto& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    const std::string text(64 * 1024, 'a');
    ASSERT_TRUE(writeBundle(dir.path() / "mix", {{"noise.wav", noise, true},
                                                 {"table.json", bytesOf(text), true},
                                                 {"picture.png", bytesOf(text), false},
                                                 {"tiny.json", bytesOf("{}"), true}}));
    // Asking for compression is only a wish: noise does not shrink and two bytes have nothing to
    // gain, so both are stored. The picture would shrink well but did not ask, which leaves the
    // table as the only deflated entry.
    EXPECT_EQ(storedEntries(dir.path() / "mix"),
              (std::map<std::string, bool>{
                  {"noise.wav", true}, {"picture.png", true}, {"table.json", false}, {"tiny.json", true}}));
    auto bundle = Bundle::openFile(dir.path() / "mix", "mix");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(*bundle->readBytes("noise.wav"), noise);
    EXPECT_EQ(bundle->readBytes("table.json")->size(), text.size());
}

TEST(BundleCrc, DamageToAStoredEntryIsCaughtByItsCrcAndByTheCacheHash) {
    TempDir dir;
    const std::string text = "a stored sound that is not compressed at all";
    ASSERT_TRUE(writeBundle(dir.path() / "sfx", {{"BELL.wav", bytesOf(text), false}}));
    auto bytes = readAll(dir.path() / "sfx");
    // The text can be found in the raw file only because the entry is stored; compressed data
    // would not contain it.
    auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    ASSERT_NE(at, bytes.end());
    *at ^= 1;  // damage the entry's data, not the directory
    writeAll(dir.path() / "damaged", bytes);

    engine::LogCapture capture;
    auto plain = Bundle::openFile(dir.path() / "damaged", "sfx");
    // Opening reads the directory, which is undamaged, so the fault comes to light only when the
    // entry itself is read.
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->readBytes("BELL.wav")) << "a stored entry keeps its CRC check";

    BundleCache cache(dir.path() / "cache");
    // Hash of the undamaged file, so the damaged copy offered under it must be refused and leave
    // the way free for the good one.
    const Hash128 good = *hashFile(dir.path() / "sfx");
    EXPECT_FALSE(cache.storeFile("sfx", good, dir.path() / "damaged")) << "the cache's hash refuses it";
    ASSERT_TRUE(cache.storeFile("sfx", good, dir.path() / "sfx"));
    auto cached = cache.load("sfx", good);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached->readBytes("BELL.wav"), bytesOf(text));
}

// A file the cache has hashed whole is read without the per-entry CRC: its stored and deflated entries of
// every size must still come back byte for byte, and a damaged deflate stream must still be refused.
TEST(BundleWholeFileChecked, EveryEntryKindReadsAsWrittenWithoutTheSecondCheck) {
    TempDir dir;
    std::vector<std::uint8_t> noise(3 << 20);  // larger than one read chunk: stored
    std::uint32_t state = 99;
    for (auto& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    std::string repeated;
    // The row numbers repeat after 977 rows, so the 5 MiB of text shrink well and the entry is
    // deflated. Reading it back has to put several chunks together in the right order.
    for (int i = 0; repeated.size() < (5u << 20); ++i)  // deflated, inflated over several chunks
        repeated += "row " + std::to_string(i % 977) + ";";
    const std::vector<BundleEntry> entries{{"noise.wav", noise, true},
                                           {"table.json", bytesOf(repeated), true},
                                           {"tiny.json", bytesOf("{}"), true},
                                           {"empty.txt", {}, true},
                                           {"empty.bin", {}, false}};
    ASSERT_TRUE(writeBundle(dir.path() / "mix", entries));
    // If the writer stored this entry, the rest of the test would no longer reach the inflating
    // code, so it stops here.
    ASSERT_EQ(storedEntries(dir.path() / "mix").at("table.json"), false) << "the table must be deflated";
    const Hash128 hash = *hashFile(dir.path() / "mix");
    BundleCache cache(dir.path() / "data");
    ASSERT_TRUE(cache.storeFile("mix", hash, dir.path() / "mix"));
    auto cached = cache.load("mix", hash);
    ASSERT_TRUE(cached);
    // Includes the two entries without bytes, which must come back as empty content and not as a
    // failed read.
    for (const auto& entry : entries) {
        auto read = cached->readBytes(entry.m_Path);
        ASSERT_TRUE(read) << entry.m_Path;
        EXPECT_EQ(*read, entry.m_Bytes) << entry.m_Path;
    }

    // The same archive with one byte of the deflate stream changed, opened as if its hash had matched.
    auto bytes = readAll(dir.path() / "mix");
    auto name = std::string("table.json");
    // The first match is the name in the entry's local header, which a ZIP file places just before
    // the data; the directory at the end repeats the name later. Two hundred bytes further on lies
    // the compressed data.
    auto header = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(header, bytes.end());
    *(header + name.size() + 200) ^= 0x5A;
    writeAll(dir.path() / "damaged", bytes);
    OpenOptions trusted;
    // Claims that the whole file has been checked, which turns off the CRC of the entries. The
    // refusal below therefore has to come from inflating the data.
    trusted.m_WholeFileChecked = true;
    auto damaged = Bundle::openFile(dir.path() / "damaged", "mix", trusted);
    ASSERT_TRUE(damaged);
    engine::LogCapture capture;
    auto read = damaged->readBytes("table.json");
    EXPECT_FALSE(read.has_value());
    EXPECT_TRUE(capture.contains("damaged"));
}
