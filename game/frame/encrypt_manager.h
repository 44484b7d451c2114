#pragma once
// Optional encoding of stored strings.
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"
#include "game/frame/singleton_object.h"

class EncryptManager : public SingletonObject<EncryptManager> {
public:
    // MD5 is declared for completeness; stored strings are never written with it.
    enum class kTYPE { None = 0, Base64 = 1, MD5 = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, None, Base64, MD5)

    std::string EncryptBase64(std::string_view text) const;
    // The decoded text; empty (and a log line) when `text` is not Base64.
    std::string DecryptBase64(std::string_view text) const;
};
