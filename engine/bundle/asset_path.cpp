/*
 * Decides which entry paths and bundle names are accepted, and splits paths into folder, stem and
 * extension. The views it returns point into the argument, so they are valid only as long as that
 * text is.
 */
#include "engine/bundle/asset_path.h"

namespace engine::bundle {

namespace {

std::string_view lastPart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool isSafeEntryPath(std::string_view path) {
    if (path.empty() || path.size() > 1024)
        return false;
    if (path.front() == '/')
        return false;
    if (path.size() >= 2 && path[1] == ':')
        return false;  // "C:..."
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, and
    // finds an empty part.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
        if (end == path.size())
            break;
    }
    for (char c : path) {
        // Without the cast, bytes from 0x80 up could be negative and be refused as control
        // characters.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\')
            return false;
    }
    return true;
}

bool isSafeBundleName(std::string_view name) {
    // Dots are allowed below, so these two names need their own test.
    if (name.empty() || name.size() > 128 || name == "." || name == "..")
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

// "ui/v1.2/play.png" loses the 4 characters from the last dot and gives "ui/v1.2/play". A dot in a
// folder name does not count, nor does one that starts the file name, as in ".config".
std::string_view stemOf(std::string_view path) {
    std::string_view last = lastPart(path);
    std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return path;
    return path.substr(0, path.size() - (last.size() - dot));
}

// A bare dot at the end counts as an extension: "a." has the stem "a".
bool hasExtension(std::string_view path) {
    return stemOf(path).size() != path.size();
}

std::string_view fileStem(std::string_view path) {
    return lastPart(stemOf(path));
}

}  // namespace engine::bundle
