#pragma once
#include <string>
#include <string_view>

struct TextExtension {
    // `text` with a "/" at the end; the empty text stays empty.
    static std::string AppendLastSlash(std::string_view text);
    // Every character a letter, a digit or a combining mark (true for the empty text).
    static bool IsUnicodeCategory(std::string_view text);
    // The part after the last "/", or the whole text.
    static std::string LastOfSlashString(std::string_view text);
};
