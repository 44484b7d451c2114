/*
 * Converts stored strings to Base64 and back. Text that fails to decode comes back empty, so
 * callers cannot tell it from a stored empty string.
 */
#include "game/frame/encrypt_manager.h"

#include "engine/core/base64.h"
#include "engine/core/log.h"

std::string EncryptManager::EncryptBase64(std::string_view text) const {
    return engine::base64Encode(text);
}

std::string EncryptManager::DecryptBase64(std::string_view text) const {
    auto decoded = engine::base64Decode(text);
    if (!decoded) {
        engine::logWarning("Stored text is not Base64");
        return {};
    }
    return *decoded;
}
