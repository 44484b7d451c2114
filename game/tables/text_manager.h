#pragma once
// The two text tables by key, in the current language: the local one from the package (available from boot)
// and the server one from the Scripts bundle.
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/frame/enum_value.h"
#include "game/frame/singleton_game_object.h"

class TextManager : public SingletonGameObject<TextManager> {
    ENGINE_COMPONENT(TextManager, SingletonGameObject<TextManager>)
public:
    static constexpr const char* kPATH_STRING_LOCAL = "Scripts/STRING_LOCAL";
    static constexpr const char* kPATH_STRING_SERVER = "Scripts/STRING_SERVER";

    void LoadLocalTextFile(std::string_view path, bool isClear);
    void LoadBundleTextFile(EnumValue bundle, std::string_view path, std::string_view extension,
                            bool isClear);
    void LoadBundleTextFile(std::string_view json);

    // The empty text when the key is absent.
    std::string GetLocalText(int index) const;
    std::string GetBundleText(int index) const;
    std::string GetRandomLocalText(int min, int max) const;
    std::string GetRandomBundleText(int min, int max) const;
    size_t LocalTextCount() const { return m_DicLocalText.size(); }
    size_t BundleTextCount() const { return m_DicBundleText.size(); }

    void LoadJson(std::string_view json, bool isLocal, bool isClear);
    void DisposeObject() override;

private:
    std::unordered_map<int, std::string> m_DicLocalText;
    std::unordered_map<int, std::string> m_DicBundleText;
};
