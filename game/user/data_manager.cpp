/*
 * Creates and drops the shared DataManager and handles its device records, server status, current
 * mission and mail texts. Device records travel as JSON text through the environment's
 * preferences, under each record's own name; until LoadSettingData runs, the members hold their
 * defaults. SetServerData builds a new status from a full answer, while ParseToServerData moves
 * just the clock and the day offset. The mail texts reach the language and server texts through
 * Instance(), so they follow the shared instance's environment.
 */
#include "game/user/data_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/json/record_value.h"

namespace {

std::unique_ptr<DataManager>& held() {
    static std::unique_ptr<DataManager> instance;
    return instance;
}

// Kept apart from the instance, so it survives Dispose() and the next Instance() starts with it
// again.
std::shared_ptr<UserEnvironment>& defaultEnvironment() {
    static std::shared_ptr<UserEnvironment> environment;
    return environment;
}

// Missing text and text that readRecord cannot turn into a T both give a default T, so callers
// need no failure path.
template <class T>
T loadDeviceRecord(const UserEnvironment& environment) {
    std::string text = environment.LoadPreference(T::storyRecordName());
    if (text.empty())
        return T{};
    auto record = engine::json::readRecord<T>(text, T::storyRecordName());
    return record ? *record : T{};
}

}  // namespace

DataManager& DataManager::Instance() {
    if (!held())
        held() = std::make_unique<DataManager>(defaultEnvironment());
    return *held();
}

// References got from Instance() dangle after this and must be fetched again.
void DataManager::Dispose() {
    held().reset();
}

void DataManager::SetDefaultEnvironment(std::shared_ptr<UserEnvironment> environment) {
    defaultEnvironment() = std::move(environment);
}

DataManager::DataManager() : m_Environment(std::make_shared<UserEnvironment>()) {}

// The default constructor runs first, so a null argument still leaves a usable quiet environment.
DataManager::DataManager(std::shared_ptr<UserEnvironment> environment) : DataManager() {
    SetEnvironment(std::move(environment));
}

// Null is ignored, because the other methods dereference m_Environment without a check.
void DataManager::SetEnvironment(std::shared_ptr<UserEnvironment> environment) {
    if (environment)
        m_Environment = std::move(environment);
}

namespace {

// A stored volume outside 0..1 (a hand-edited or damaged record) is clamped; NaN takes the default.
float StoredVolume(float volume, const char* key) {
    if (std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f)
        return volume;
    // 1.7 becomes 1 and -0.2 becomes 0. Infinity is not finite either, so it takes 1 like NaN.
    const float used = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    engine::logWarning(std::string("Stored ") + key + " " + std::to_string(volume) +
                       " is out of range: " + std::to_string(used) + " is used");
    return used;
}

}  // namespace

// A corrected volume lives in memory until SaveSettingData writes it back.
void DataManager::LoadSettingData() {
    m_SettingData = loadDeviceRecord<SettingData>(*m_Environment);
    m_SettingData.BGM_VOLUMN = StoredVolume(m_SettingData.BGM_VOLUMN, "BGM_VOLUMN");
    m_SettingData.SFX_VOLUMN = StoredVolume(m_SettingData.SFX_VOLUMN, "SFX_VOLUMN");
    m_LocalData = loadDeviceRecord<LocalData>(*m_Environment);
}

void DataManager::SaveSettingData() {
    m_Environment->SavePreference(SettingData::storyRecordName(), engine::json::writeRecord(m_SettingData));
}

// A code of 0 or below, such as the default of a new record, becomes 1 in memory; nothing is saved
// here.
int DataManager::Lobby_Char_Code() {
    if (m_LocalData.LOBBY_CHAR_CODE <= 0)
        m_LocalData.LOBBY_CHAR_CODE = 1;
    return m_LocalData.LOBBY_CHAR_CODE;
}

void DataManager::UpdateLobbyCharCode(int charCode) {
    m_LocalData.LOBBY_CHAR_CODE = charCode;
    m_Environment->SavePreference(LocalData::storyRecordName(), engine::json::writeRecord(m_LocalData));
}

void DataManager::SetServerDT(std::int64_t dt) {
    if (!m_ServerData)
        m_ServerData.emplace();
    m_ServerData->DT = dt;
}

// The new status is built in a local and moved in at the end, so a node that is not an object
// leaves the old one untouched.
void DataManager::SetServerData(const Json& node) {
    if (!node.is_object()) {
        engine::logError("Ignored the server status: not an object");
        return;
    }
    Json root = node;
    // PLATFORM and NOTICE are nested differently from the fields of ServerData, so they are taken
    // out before the root overwrites the record.
    Json platform = engine::json::takeOut(root, "PLATFORM").value_or(Json::object());
    Json aos = engine::json::takeOut(platform, "AOS").value_or(Json::object());
    auto notices = engine::json::takeOut(root, "NOTICE");

    ServerData data;
    engine::json::overwrite(data, root);

    // VERSION is a list here but a single record in ServerData. Taking it out also keeps the later
    // overwrite from the platform node off the entry chosen below.
    if (auto versions = engine::json::takeOut(aos, "VERSION"); versions && versions->is_structured()) {
        for (const auto& entry : *versions) {
            auto version = engine::json::fromValue<VersionData>(entry);
            if (version && version->VERSION_CODE == kVERSION) {
                data.VERSION = *version;
                break;
            }
        }
    }

    if (notices && notices->is_object()) {
        // Notices are grouped by language identifier; without a group for the current language
        // none are added from here.
        const Json* list = engine::json::member(*notices, m_Environment->LanguageId());
        if (list && list->is_structured()) {
            for (const auto& entry : *list) {
                if (auto notice = engine::json::fromValue<NoticeData>(entry))
                    data.NOTICE.push_back(*notice);
            }
        }
    }

    // A platform value wins over the root value of the same key.
    if (aos.is_object() && !aos.empty())
        engine::json::overwrite(data, aos);
    m_ServerData = std::move(data);
}

void DataManager::ParseToServerData(const Json* node) {
    if (!node)
        return;
    auto dt = node->is_object() ? engine::json::member(*node, "DT") : nullptr;
    if (!dt || !dt->is_number_integer()) {
        // Taking a missing time as 0 would move the clock back to 1970.
        engine::logWarning("Ignored SERVER: no integer DT");
        return;
    }
    // The tick counter restarts together with the new time, since the seconds it counted belong to
    // the previous one.
    m_Environment->ClearTick();
    SetServerDT(dt->get<std::int64_t>());
    auto offset = engine::json::member(*node, "TZ_OFFSET");
    // Milliseconds become minutes: 32400000 / 60000 = 540, nine hours. An answer without the
    // offset keeps the earlier one.
    if (offset && offset->is_number_integer())
        m_ServerDayOffsetMinutes = static_cast<int>(offset->get<std::int64_t>() / 60'000);
}

int DataManager::DayOffsetMinutesAt(std::int64_t epochMs) const {
    // The test is for presence, not value, so a server offset of 0 still wins over the device's.
    return m_ServerDayOffsetMinutes ? *m_ServerDayOffsetMinutes : m_Environment->UtcOffsetMinutesAt(epochMs);
}

// INDEX 0 stands for no mission. If PickMission also answers 0, the next call asks again. The
// pointer leads into the record and must not be kept across SetUserData or ClearUserData.
UserMissionData* DataManager::GetUserMissionData() {
    if (!m_UserData)
        return nullptr;
    UserMissionData& mission = m_UserData->MISSION;
    if (mission.INDEX == 0)
        mission.INDEX = m_Environment->PickMission(0);
    return &mission;
}

// A mail without any localization gives an empty title.
std::string MailData::GetTitle() const {
    const UserEnvironment& environment = DataManager::Instance().Environment();
    if (TYPE == kTYPE::PuzzleReward)
        return environment.ServerText(7004);
    if (LOCALIZATION.empty())
        return {};
    std::string language = environment.LanguageId();
    for (const auto& entry : LOCALIZATION) {
        if (entry.LANGUAGE == language)
            return entry.TITLE;
    }
    return LOCALIZATION.front().TITLE;
}

// Picks its entry by the same rule as GetTitle, so title and message come from the same language.
std::string MailData::GetMessage() const {
    const UserEnvironment& environment = DataManager::Instance().Environment();
    if (TYPE == kTYPE::PuzzleReward)
        return environment.ServerText(7005);
    if (LOCALIZATION.empty())
        return {};
    std::string language = environment.LanguageId();
    for (const auto& entry : LOCALIZATION) {
        if (entry.LANGUAGE == language)
            return entry.MESSAGE;
    }
    return LOCALIZATION.front().MESSAGE;
}
