// The server status answer: version entry of this client, notices of the current language, platform values
// over root values; and the SERVER part of later answers.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/user/data_manager.h"
#include "tests/game/user/recording_environment.h"

namespace {

// Holds competing values on purpose: a URL at the root and in both platforms, notices in two
// languages, and two entries with version code 8.
constexpr const char* kSTATUS = R"({
  "DT": 1000000, "ESSENTIAL_VERSION": 5, "REVIEW_VERSION": 0, "URL": "root-url", "OPEN_POPUP_BANNER": "b",
  "NOTICE": {
    "Korean": {"1": {"IMAGE_PATH": "k1", "ORDER_BY_ASC": 2}, "2": {"IMAGE_PATH": "k2"}},
    "English": {"1": {"IMAGE_PATH": "e1"}}
  },
  "PLATFORM": {
    "IOS": {"URL": "ios-url"},
    "AOS": {
      "URL": "aos-url",
      "VERSION": {"a": {"VERSION_CODE": 7, "SERVER_VERSION": 70}, "b": {"VERSION_CODE": 8, "SERVER_VERSION": 3,
                  "BUNDLE_VERSION": 4, "VERSION_NAME": "1.0.8"}, "c": {"VERSION_CODE": 8, "SERVER_VERSION": 99}}
    }
  }
})";

}  // namespace

TEST(ServerStatus, ReadsTheEntriesOfThisClient) {
    DataManager data(std::make_shared<RecordingEnvironment>());
    data.SetServerData(*engine::json::parse(kSTATUS));
    ASSERT_TRUE(data.HasServerData());
    const ServerData& status = *data.GetServerData();
    EXPECT_EQ(status.DT, 1000000);
    EXPECT_EQ(status.ESSENTIAL_VERSION, 5);
    // The AOS value wins over root-url, and ios-url is ignored. ESSENTIAL_VERSION and the banner
    // keep their root values, since AOS gives none.
    EXPECT_EQ(status.URL, "aos-url");
    EXPECT_EQ(status.OPEN_POPUP_BANNER, "b");
    // Entries b and c share code 8. The higher SERVER_VERSION 99 of c does not matter, only the
    // order.
    EXPECT_EQ(status.VERSION.SERVER_VERSION, 3) << "the first entry of version code 8";
    EXPECT_EQ(status.VERSION.BUNDLE_VERSION, 4);
    EXPECT_EQ(status.VERSION.VERSION_NAME, "1.0.8");
    // RecordingEnvironment starts in Korean, so the English notice e1 is left out and the two
    // Korean ones keep their order.
    ASSERT_EQ(status.NOTICE.size(), 2u);
    EXPECT_EQ(status.NOTICE[0].IMAGE_PATH, "k1");
    EXPECT_EQ(status.NOTICE[0].ORDER_BY_ASC, 2);
    EXPECT_EQ(status.NOTICE[1].IMAGE_PATH, "k2");
}

TEST(ServerStatus, NoNoticesForAnotherLanguageAndEmptyVersionWithoutOurs) {
    auto environment = std::make_shared<RecordingEnvironment>();
    // Must be set before the status is read. With only Korean notices sent, another language gets
    // an empty list, not a fallback.
    environment->m_Language = "Japanese";
    DataManager data(environment);
    data.SetServerData(*engine::json::parse(
        R"({"DT": 5, "NOTICE": {"Korean": {"1": {}}}, "PLATFORM": {"AOS": {"VERSION": {"a": {"VERSION_CODE": 7}}}}})"));
    EXPECT_TRUE(data.GetServerData()->NOTICE.empty());
    // The only entry has code 7, so VERSION stays at its defaults instead of taking the nearest
    // entry.
    EXPECT_EQ(data.GetServerData()->VERSION, VersionData{});
    EXPECT_EQ(data.GetServerData()->DT, 5);
}

TEST(ServerStatus, BadInputKeepsThePreviousStatus) {
    engine::LogCapture capture;
    DataManager data(std::make_shared<RecordingEnvironment>());
    data.SetServerData(*engine::json::parse(kSTATUS));
    // A status that is not a JSON object is dropped whole, so the time stays 1000000.
    data.SetServerData(*engine::json::parse("\"status\""));
    EXPECT_EQ(data.GetServerData()->DT, 1000000);
    // An object is accepted even if some members have the wrong type: the time becomes 7, and the
    // NOTICE array empties the list instead of keeping the two earlier notices.
    data.SetServerData(*engine::json::parse(R"({"DT": 7, "PLATFORM": 3, "NOTICE": [1]})"));
    EXPECT_EQ(data.GetServerData()->DT, 7);
    EXPECT_TRUE(data.GetServerData()->NOTICE.empty());
}

TEST(ServerPart, RestartsTheTickAndTakesTheTime) {
    auto environment = std::make_shared<RecordingEnvironment>();
    DataManager data(environment);
    data.SetServerData(*engine::json::parse(kSTATUS));
    auto part = engine::json::parse(R"({"DT": 2000000})");
    // The new time replaces the 1000000 of the status, and the tick is cleared once along with it.
    data.ParseToServerData(&*part);
    EXPECT_EQ(data.ServerDT(), 2000000);
    EXPECT_EQ(environment->m_TickClears, 1);

    engine::LogCapture capture;
    // A missing time, a text, a root that is no object and a fraction are all refused; only a
    // whole number moves the time.
    for (const char* bad : {R"({})", R"({"DT": "3"})", R"([1])", R"({"DT": 1.5})"}) {
        auto badPart = engine::json::parse(bad);
        data.ParseToServerData(&*badPart);
        EXPECT_EQ(data.ServerDT(), 2000000) << bad;
    }
    EXPECT_EQ(environment->m_TickClears, 1) << "a part without a time leaves the clock running";
    data.ParseToServerData(nullptr);
    EXPECT_EQ(data.ServerDT(), 2000000);
}

TEST(DeviceRecords, FreshDeviceDefaults) {
    auto environment = std::make_shared<RecordingEnvironment>();
    DataManager data(environment);
    // Nothing is stored yet, so the preference text is empty and every setting keeps its default.
    data.LoadSettingData();
    const SettingData& settings = data.GetSettingData();
    EXPECT_TRUE(settings.VIB);
    EXPECT_TRUE(settings.PUSH);
    EXPECT_EQ(settings.BGM_VOLUMN, 1.0f);
    EXPECT_EQ(settings.SFX_VOLUMN, 1.0f);
    EXPECT_TRUE(settings.IS_FIRST_CONNECTION);
    EXPECT_TRUE(settings.IS_AGE_RESTRICTED_USER);
    EXPECT_FALSE(settings.IS_CHECK_POLICY);
    EXPECT_EQ(settings.LOGIN_TYPE, SettingData::kLOGIN_TYPE::None);
    EXPECT_EQ(data.Lobby_Char_Code(), 1);
    EXPECT_TRUE(environment->m_Preferences.empty()) << "the fallback character is not stored";
}

TEST(DeviceRecords, SavedAsPlainJsonUnderTheClassNames) {
    auto environment = std::make_shared<RecordingEnvironment>();
    {
        // This DataManager ends with the inner scope, so the values read by the second one can
        // only come from the preferences.
        DataManager data(environment);
        data.GetSettingData().BGM_VOLUMN = 0.25f;
        data.GetSettingData().VIB = false;
        data.SaveSettingData();
        // Settings are stored by the SaveSettingData call, whereas the lobby character is stored
        // by the update itself.
        data.UpdateLobbyCharCode(3);
    }
    // Searches for one member only, because the text holds the other settings too. 0.25 is exact
    // in binary, so it survives the trip through text unchanged.
    EXPECT_NE(environment->m_Preferences["SettingData"].find("\"BGM_VOLUMN\":0.25"), std::string::npos);
    EXPECT_EQ(environment->m_Preferences["LocalData"], R"({"LOBBY_CHAR_CODE":3})");
    DataManager again(environment);
    again.LoadSettingData();
    EXPECT_EQ(again.GetSettingData().BGM_VOLUMN, 0.25f);
    EXPECT_FALSE(again.GetSettingData().VIB);
    EXPECT_EQ(again.Lobby_Char_Code(), 3);
}

TEST(DeviceRecords, BrokenPreferenceLoadsDefaults) {
    engine::LogCapture capture;
    auto environment = std::make_shared<RecordingEnvironment>();
    // Two kinds of damage: text that is no JSON at all, and valid JSON whose member has the wrong
    // type. Both end in defaults, and the character falls back to 1.
    environment->m_Preferences["SettingData"] = "{not json";
    environment->m_Preferences["LocalData"] = R"({"LOBBY_CHAR_CODE": "x"})";
    DataManager data(environment);
    data.LoadSettingData();
    EXPECT_EQ(data.GetSettingData(), SettingData{});
    EXPECT_EQ(data.Lobby_Char_Code(), 1);
}
