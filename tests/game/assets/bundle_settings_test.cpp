// The bundle settings record of the package and the content tools' reader of the server's version table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/res/resources.h"
#include "game/assets/bundle_load_server_data.h"
#include "game/tables/asset_bundle_setting.h"
#include "tests/game/server/scripted_functions.h"

namespace {

TEST(BundleSettingsTest, ThePackageRecordListsItsBundleBuildEntries) {
    engine::Resources::setRoot(STORY_TEST_SOURCE_DIR "/content/package");
    AssetBundleSetting::Reload();
    const AssetBundleSetting* setting = AssetBundleSetting::Instance();
    EXPECT_EQ(setting->GetBundleType(), AssetBundleSetting::kBUNDLE_TYPE::Server);
    EXPECT_EQ(setting->m_BundleResourcePath, "Assets/Editor Default Resources/BundleResources/");
    // An assertion rather than an expectation, because `front` on an empty list is undefined.
    ASSERT_FALSE(setting->BundleSettingData.empty());
    const BundleSettingData& first = setting->BundleSettingData.front();
    EXPECT_TRUE(first.IS_ENABLE);
    EXPECT_EQ(first.TARGET, "Atlas");
    EXPECT_EQ(first.NAME_TYPE, BundleSettingData::kNAME_TYPE::DirectoryName);
    // `setting` and `first` were taken before this reload, so code added below must fetch them
    // again.
    AssetBundleSetting::Reload();
}

TEST(BundleSettingsTest, BuildEntriesReadByFieldName) {
    AssetBundleSetting setting;
    // The text is laid over a record that holds its defaults: keys that are present replace them,
    // missing ones leave them, and the unknown `EXTRA` does no harm. The number 1 in `NAME_TYPE`
    // reads as `FileName`.
    ASSERT_TRUE(engine::json::overwriteRecord(setting, R"({"BundleSettingData": [
        {"IS_ENABLE": false, "TARGET": "Scripts/STRING_SERVER.json", "NAME_TYPE": 1, "EXTRA": 3},
        {"TARGET": "Textures/BG"}]})"));
    ASSERT_EQ(setting.BundleSettingData.size(), 2u);
    EXPECT_FALSE(setting.BundleSettingData[0].IS_ENABLE);
    EXPECT_EQ(setting.BundleSettingData[0].NAME_TYPE, BundleSettingData::kNAME_TYPE::FileName);
    EXPECT_EQ(setting.BundleSettingData[1].NAME_TYPE, BundleSettingData::kNAME_TYPE::DirectoryName);
    EXPECT_FALSE(setting.BundleSettingData[1].IS_ENABLE) << "a missing key keeps the default";
    // The text names no bundle type, so the default remains.
    EXPECT_EQ(setting.GetBundleType(), AssetBundleSetting::kBUNDLE_TYPE::None);
}

TEST(BundleSettingsTest, UploadedVersionRecordReadsByFieldName) {
    auto record = engine::json::readRecord<BaseS3VersionData>(
        R"({"CHECKED": true, "VERSION": 7, "SERVER_NAME": "live"})");
    // The result may be empty, so it is checked before it is dereferenced.
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->CHECKED);
    EXPECT_EQ(record->VERSION, 7);
    EXPECT_EQ(record->SERVER_NAME, "live");
}

// Runs the reader against scripted server functions: a request is recorded as a call, and the test
// then answers or fails that call by its index.
class BundleLoadServerDataTest : public ::testing::Test {
protected:
    // Sends the request, answers it (or fails it) and returns what the callback got, if it ran.
    std::optional<std::vector<BaseVersionData>> Request(std::optional<std::string> answer) {
        // Stays empty if the callback does not run, which keeps "not called" apart from "called
        // with no rows". The callback writes to this local by reference, so the answer must be
        // given before the function returns.
        std::optional<std::vector<BaseVersionData>> got;
        m_Reader.ReqLoadServerPlatform([&](const std::vector<BaseVersionData>& rows) { got = rows; });
        // Looks at the latest call, and the answer below goes to that same index, so a second
        // `Request` in one test does not answer the first again.
        EXPECT_EQ(m_Functions.m_Calls.back().m_Name, "onGetServerData");
        EXPECT_EQ(m_Functions.m_Calls.back().m_Argument, "");
        if (answer)
            m_Functions.answer(m_Functions.m_Calls.size() - 1, *answer);
        else
            m_Functions.fail(m_Functions.m_Calls.size() - 1, {"offline"});
        return got;
    }

    // Declared before the reader, which is constructed with it and so needs it to exist first and
    // to be destroyed last.
    ScriptedFunctions m_Functions;
    BundleLoadServerData m_Reader{m_Functions};
};

TEST_F(BundleLoadServerDataTest, EveryVersionMemberBecomesARowNamedByItsKey) {
    auto rows = Request(R"({"AOS": {"VERSION": {
        "1.0.8": {"STATE": 1, "SERVER_VERSION": 3, "BUNDLE_VERSION": "4", "VERSION_CODE": 8, "VERSION_NAME": "x"},
        "1.0.9": {"STATE": 2, "BUNDLE_VERSION": 5}}}, "IOS": {"VERSION": {"9": {}}}})");
    ASSERT_TRUE(rows);
    // Two rows and not three: the version listed under IOS is left out.
    ASSERT_EQ(rows->size(), 2u);
    // The key wins over the `VERSION_NAME` member, which says "x" in this row.
    EXPECT_EQ((*rows)[0].VERSION_NAME, "1.0.8");
    EXPECT_EQ((*rows)[0].STATE, 1);
    EXPECT_EQ((*rows)[0].SERVER_VERSION, 3);
    EXPECT_EQ((*rows)[0].BUNDLE_VERSION, 4) << "a digit string counts as its number";
    EXPECT_EQ((*rows)[0].VERSION_CODE, 8);
    EXPECT_EQ((*rows)[1].VERSION_NAME, "1.0.9");
    EXPECT_EQ((*rows)[1].BUNDLE_VERSION, 5);
    // The second version has no `SERVER_VERSION`, so the field stays at 0.
    EXPECT_EQ((*rows)[1].SERVER_VERSION, 0);
}

TEST_F(BundleLoadServerDataTest, FailedOrEmptyAnswersCallNothing) {
    // The first call fails the request, the second answers it with an empty string. In both the
    // callback stays silent, so the returned optional is empty.
    EXPECT_FALSE(Request(std::nullopt));
    EXPECT_FALSE(Request(std::string()));
}

TEST_F(BundleLoadServerDataTest, EachAnswerReplacesTheRows) {
    // Fills the reader with two rows, so that the next answer has something to replace.
    ASSERT_TRUE(Request(R"({"AOS": {"VERSION": {"a": {}, "b": {}}}})"));
    auto rows = Request("not json");
    ASSERT_TRUE(rows) << "a non-empty answer reaches the callback";
    // Text that cannot be parsed gives an empty list and does not leave the rows a and b in place.
    EXPECT_TRUE(rows->empty());
    EXPECT_TRUE(m_Reader.GetVersionDatas().empty());
    // A platform without a `VERSION` member gives no rows either, and still reaches the callback.
    rows = Request(R"({"AOS": {}})");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

}  // namespace
