/*
 * Tests the storage layer on real files: plain reads and writes, atomic replacement, the
 * Preferences store built on it, and the choice of data folder. The file and preference tests each
 * get a new temporary folder. To imitate a crash, a test installs a hook that stops an atomic
 * write at a chosen step and then looks at what is on disk. The hook and the environment variables
 * are shared by the whole process, so the fixtures put them back after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::storage::AtomicWriteStep;
using engine::storage::Preferences;

class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "storage-test-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so it needs the writable
        // string. Only after this call does pattern hold the name of the real folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override {
        // Clears the hook even when a failed assertion left the test early; otherwise the next
        // test's writes would stop too.
        engine::storage::setAtomicWriteInterruptForTesting({});
        // With an error code, remove_all reports failure through it instead of throwing during
        // teardown.
        std::error_code error;
        fs::remove_all(m_Folder, error);
    }
    // Counts direct entries only, so a folder counts as one whatever it holds.
    std::size_t entryCount() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_Folder))
            ++count;
        return count;
    }
    fs::path m_Folder;
};

using Files = TempFolder;

TEST_F(Files, WriteReadExistsAndFolders) {
    fs::path file = m_Folder / "a" / "b" / "notice_IMAGE";
    EXPECT_FALSE(engine::storage::fileExists(file));
    // The length is given because the data contains a zero byte, where a plain C string would end
    // after four of the six bytes.
    std::string bytes("\x89PNG\0\xff", 6);
    ASSERT_TRUE(engine::storage::writeBytesAtomic(file, bytes)) << "creates the missing folders";
    EXPECT_TRUE(engine::storage::fileExists(file));
    EXPECT_FALSE(engine::storage::fileExists(file.parent_path())) << "a folder is not a file";
    EXPECT_EQ(engine::storage::readBytes(file), bytes);

    ASSERT_TRUE(engine::storage::writeTextAtomic(file, "second"));
    EXPECT_EQ(engine::storage::readText(file), "second");
    EXPECT_EQ(entryCount(), 1u) << "no temporary file stays behind";

    EXPECT_TRUE(engine::storage::createDirectories(m_Folder / "x" / "y"));
    EXPECT_TRUE(fs::is_directory(m_Folder / "x" / "y"));
    EXPECT_TRUE(engine::storage::removeFile(file));
    EXPECT_TRUE(engine::storage::removeFile(file)) << "removing a missing file is fine";
}

TEST_F(Files, ReadTextDropsAByteOrderMarkAndMissingFilesLogNothing) {
    fs::path file = m_Folder / "t.txt";
    ASSERT_TRUE(engine::storage::writeBytesAtomic(file, "\xEF\xBB\xBF지민"));
    EXPECT_EQ(engine::storage::readText(file), "지민");
    // readBytes keeps the mark: 3 bytes for it plus two characters of 3 bytes each make 9.
    EXPECT_EQ(engine::storage::readBytes(file)->size(), 9u);

    engine::LogCapture capture;
    EXPECT_FALSE(engine::storage::readBytes(m_Folder / "missing"));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Files, FailuresAreReportedNotHidden) {
    engine::LogCapture capture;
    fs::create_directories(m_Folder / "dir");
    // The target is a folder, so the final replacement fails after the temporary file was made.
    // The one entry counted afterwards is the folder itself.
    EXPECT_FALSE(engine::storage::writeBytesAtomic(m_Folder / "dir", "x")) << "cannot replace a folder";
    EXPECT_TRUE(capture.contains("storage: cannot replace"));
    EXPECT_EQ(entryCount(), 1u) << "the temporary file is removed after a failure";

    fs::path blocker = m_Folder / "file";
    ASSERT_TRUE(engine::storage::writeBytesAtomic(blocker, "x"));
    // A regular file stands where a parent folder is needed, so neither call can create the path
    // below it.
    EXPECT_FALSE(engine::storage::createDirectories(blocker / "sub"));
    EXPECT_FALSE(engine::storage::writeBytesAtomic(blocker / "sub" / "f", "x"));
}

// One point at which a write is cut off. The write stops before m_Step is carried out, so
// WriteHalf leaves an empty temporary file and WriteRest a half-written one.
struct InterruptCase {
    AtomicWriteStep m_Step;
    const char* m_Name;
    bool m_NewInPlace;  // whether the new content is already in place when the write stops here
};
void PrintTo(const InterruptCase& c, std::ostream* os) {
    *os << c.m_Name;
}

class AtomicWrite : public TempFolder, public testing::WithParamInterface<InterruptCase> {};

TEST_P(AtomicWrite, InterruptedWriteLeavesTheOldOrTheNewFile) {
    const auto& c = GetParam();
    fs::path file = m_Folder / "prefs.json";
    // Old and new content differ in both letter and length, so a mixed or cut-off file would match
    // neither.
    std::string before(5000, 'o');
    std::string after(7000, 'n');
    ASSERT_TRUE(engine::storage::writeBytesAtomic(file, before));

    // The hook returns true to go on and false to stop, here at the one step under test.
    engine::storage::setAtomicWriteInterruptForTesting(
        [&](AtomicWriteStep step) { return step != c.m_Step; });
    bool done = engine::storage::writeBytesAtomic(file, after);
    engine::storage::setAtomicWriteInterruptForTesting({});

    auto onDisk = engine::storage::readBytes(file);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, c.m_NewInPlace ? after : before);
    // The result follows the rename and not the last step: a write stopped at SyncFolder still
    // reports success, because the new content is already in place.
    EXPECT_EQ(done, c.m_NewInPlace);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, AtomicWrite,
    testing::Values(InterruptCase{AtomicWriteStep::CreateTemporary, "before_temporary", false},
                    InterruptCase{AtomicWriteStep::WriteHalf, "temporary_empty", false},
                    InterruptCase{AtomicWriteStep::WriteRest, "temporary_half_written", false},
                    InterruptCase{AtomicWriteStep::Flush, "before_flush", false},
                    InterruptCase{AtomicWriteStep::Sync, "before_sync", false},
                    InterruptCase{AtomicWriteStep::Close, "before_close", false},
                    InterruptCase{AtomicWriteStep::Rename, "before_rename", false},
                    InterruptCase{AtomicWriteStep::SyncFolder, "after_rename", true}));

using PreferenceStore = TempFolder;

TEST_F(PreferenceStore, StringsAndIntegersByKeySurviveARestart) {
    fs::path file = m_Folder / "prefs.json";
    {
        // This store lives only inside the braces. The one created after them has to read
        // everything back from the file, as after a restart.
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("SettingData"));
        EXPECT_EQ(prefs.getString("SettingData", "{}"), "{}");
        EXPECT_EQ(prefs.getInt("Chapter", -1), -1);
        EXPECT_TRUE(prefs.setString("SettingData", R"({"BGM_VOLUMN":0.5})"));
        EXPECT_TRUE(prefs.setString("Quillmoor_Localization", "ko"));
        EXPECT_TRUE(prefs.setInt("Chapter", 3));
        EXPECT_TRUE(prefs.setString("Name", "지민"));
    }
    Preferences prefs(file);
    EXPECT_TRUE(prefs.hasKey("Chapter"));
    EXPECT_EQ(prefs.getInt("Chapter"), 3);
    EXPECT_EQ(prefs.getString("SettingData"), R"({"BGM_VOLUMN":0.5})");
    EXPECT_EQ(prefs.getString("Name"), "지민");
    EXPECT_EQ(prefs.getString("Chapter", "none"), "none") << "an integer is not a string";
    EXPECT_EQ(prefs.getInt("Name", 7), 7) << "a string is not an integer";
    // Pins the exact file format: keys in the order they were first set, JSON text stored as an
    // escaped string, integers without quotes and Korean text as plain UTF-8.
    EXPECT_EQ(
        engine::storage::readText(file),
        R"({"SettingData":"{\"BGM_VOLUMN\":0.5}","Quillmoor_Localization":"ko","Chapter":3,"Name":"지민"})");
}

TEST_F(PreferenceStore, DeleteAndOverwrite) {
    fs::path file = m_Folder / "prefs.json";
    Preferences prefs(file);
    prefs.setInt("A", 1);
    prefs.setString("B", "b");
    // Overwriting may change the kind of a value: A was an integer and is now a string.
    prefs.setString("A", "now text");
    EXPECT_EQ(prefs.getString("A"), "now text");
    EXPECT_TRUE(prefs.deleteKey("B"));
    EXPECT_TRUE(prefs.deleteKey("B"));
    // A second store on the same file shows that the deletion reached the disk without a separate
    // save call.
    EXPECT_FALSE(Preferences(file).hasKey("B"));
    EXPECT_TRUE(prefs.deleteAll());
    EXPECT_FALSE(Preferences(file).hasKey("A"));
}

TEST_F(PreferenceStore, InterruptedSaveKeepsTheLastCompletedOneAndCleansUp) {
    fs::path file = m_Folder / "prefs.json";
    // The steps leave a half-written temporary file, a complete one not yet synced, and one ready
    // to be renamed. None of them may touch the last good save.
    for (auto step : {AtomicWriteStep::WriteRest, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        {
            Preferences prefs(file);
            ASSERT_TRUE(prefs.setInt("Chapter", 1));
            // Installed only after the first save, so that value 1 is completely on disk before
            // the save of 2 is cut off.
            engine::storage::setAtomicWriteInterruptForTesting(
                [step](AtomicWriteStep s) { return s != step; });
            EXPECT_FALSE(prefs.setInt("Chapter", 2));
            EXPECT_EQ(prefs.getInt("Chapter"), 2) << "the change stays in memory";
            engine::storage::setAtomicWriteInterruptForTesting({});
        }
        // An interrupted write leaves its temporary file next to prefs.json, as a crash would,
        // unlike an ordinary failure, which removes it. The next Preferences object cleans it up
        // while loading.
        EXPECT_GE(entryCount(), 2u) << "the crash left its temporary file";
        Preferences reloaded(file);
        EXPECT_EQ(reloaded.getInt("Chapter"), 1);
        EXPECT_EQ(entryCount(), 1u) << "loading removes temporary files of interrupted saves";
    }
}

TEST_F(PreferenceStore, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    fs::path file = m_Folder / "prefs.json";
    // A cut-off object, an array, a bare string and an empty file all count as broken, because the
    // top level must be a complete JSON object.
    for (const char* broken : {R"({"Chapter":3,)", "[1,2]", "\"text\"", ""}) {
        ASSERT_TRUE(engine::storage::writeTextAtomic(file, broken));
        engine::LogCapture capture;
        Preferences prefs(file);
        EXPECT_FALSE(prefs.hasKey("Chapter")) << broken;
        EXPECT_TRUE(capture.contains("is broken; moved to")) << broken;
        // Each pass must find its own text here, so a newer broken file replaces the one moved
        // aside in the pass before.
        EXPECT_EQ(engine::storage::readText(fs::path(file.string() + ".broken")), broken);
        EXPECT_FALSE(engine::storage::fileExists(file));
        // The store stays usable after the move: this save creates a new prefs.json, which the
        // next line reads back.
        EXPECT_TRUE(prefs.setInt("Chapter", 4));
        EXPECT_EQ(Preferences(file).getInt("Chapter"), 4);
    }
}

TEST_F(PreferenceStore, ValuesOfOtherKindsAreSkippedWithALogLine) {
    fs::path file = m_Folder / "prefs.json";
    ASSERT_TRUE(
        engine::storage::writeTextAtomic(file, R"({"A":1.5,"B":{"x":1},"C":5,"D":4294967296,"E":"e"})"));
    engine::LogCapture capture;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.hasKey("A"));
    EXPECT_FALSE(prefs.hasKey("B"));
    EXPECT_FALSE(prefs.hasKey("D"));
    EXPECT_EQ(prefs.getInt("C"), 5);
    EXPECT_EQ(prefs.getString("E"), "e");
    EXPECT_TRUE(capture.contains("ignoring B"));
}

TEST_F(PreferenceStore, AFailedSaveReturnsFalse) {
    fs::path file = m_Folder / "prefs.json";
    fs::create_directories(file);  // something that cannot be replaced by a file
    engine::LogCapture capture;
    Preferences prefs(file);
    EXPECT_FALSE(prefs.setInt("Chapter", 1));
    // As with an interrupted save, the new value stays in memory although it never reached the
    // disk.
    EXPECT_EQ(prefs.getInt("Chapter"), 1);
    EXPECT_TRUE(fs::is_directory(file));
}

// Saves the two variables that decide the data folder and restores them afterwards, since the
// tests change them for the whole process.
class DataFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept as nullopt, apart from an empty one, so TearDown can unset
            // it again.
            m_Saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : m_Saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> m_Saved;
};

TEST_F(DataFolder, CommandLineThenXdgThenHome) {
    setenv("XDG_DATA_HOME", "/xdg", 1);
    setenv("HOME", "/home/p", 1);
    // A folder given by the caller is used as it is, while the XDG folder gets the application
    // name added.
    EXPECT_EQ(engine::storage::resolveDataFolder(fs::path("/given"), "storygame"), fs::path("/given"));
    EXPECT_EQ(engine::storage::resolveDataFolder(std::nullopt, "storygame"), fs::path("/xdg/storygame"));
    // A relative XDG path is ignored, and the choice falls through to HOME.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(engine::storage::resolveDataFolder(std::nullopt, "storygame"),
              fs::path("/home/p/.local/share/storygame"));
    unsetenv("XDG_DATA_HOME");
    // An empty path counts as not given, so the search goes on to the environment.
    EXPECT_EQ(engine::storage::resolveDataFolder(fs::path(""), "storygame"),
              fs::path("/home/p/.local/share/storygame"));
    unsetenv("HOME");
    // With neither variable set there is still a result. Only its last part is checked, which is
    // the application name with "-data" added.
    EXPECT_EQ(engine::storage::resolveDataFolder(std::nullopt, "storygame").filename(), "storygame-data");
}

}  // namespace
