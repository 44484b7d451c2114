/*
 * Small stateless helpers for slash-separated paths and for checking characters.
 */
#include "game/frame/text_extension.h"

#include "engine/core/unicode.h"

std::string TextExtension::AppendLastSlash(std::string_view text) {
    // back() below needs at least one character, so the empty text leaves here.
    if (text.empty())
        return {};
    std::string out(text);
    if (out.back() != '/')
        out += '/';
    return out;
}

bool TextExtension::IsUnicodeCategory(std::string_view text) {
    return engine::isLettersDigitsAndMarks(text);
}

std::string TextExtension::LastOfSlashString(std::string_view text) {
    size_t slash = text.rfind('/');
    // "a/b/c" gives "c"; a text ending in "/" gives the empty text.
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}
