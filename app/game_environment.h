#pragma once
// The user record's and the protocol's outside needs, wired to the frame, the tables and the sign-in wrapper.
#include "game/server/server_environment.h"

class GameEnvironment : public ServerEnvironment {
public:
    std::string LanguageId() const override;
    std::string ServerText(int number) const override;
    std::int64_t ServerNow() const override;
    void ClearTick() override;
    double Tick() const override;
    std::string GetUUID() const override;
    std::string LoadPreference(std::string_view key) const override;
    void SavePreference(std::string_view key, std::string_view text) override;
    void ShowQuitPopup(int bundleText) override;
};
