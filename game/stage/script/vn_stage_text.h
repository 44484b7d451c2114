#pragma once
// The texts the stage shows that come from the tables and the user record: the current language, the user's
// name, texts by code and the Korean postposition fixer. The game installs the real sources at boot; until
// then the language is Korean, names and texts are empty and postpositions stay as written.
#include <functional>
#include <string>

struct VNStageText {
    std::function<bool()> IsKorean = [] { return true; };
    std::function<std::string()> UserName = [] { return std::string(); };
    // The name typed before sign-in, used by the local prologue.
    std::function<std::string()> LocalUserName = [] { return std::string(); };
    std::function<std::string(int code)> BundleText = [](int) { return std::string(); };
    std::function<std::string(int code)> LocalText = [](int) { return std::string(); };
    std::function<std::string(const std::string& text)> ReplaceJosa = [](const std::string& text) {
        return text;
    };

    static VNStageText& Get();
    static void Reset();
};
