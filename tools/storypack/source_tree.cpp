/*
 * Two passes over the content source, both adding to a Problems list and returning false once they
 * have added something. checkTreeLinks walks the folder tree itself and compares resolved paths,
 * so it needs no PackSource. checkJsonSyntax works on the items of a PackSource that has already
 * been filled, and gets the place of an error from jsonErrorPlace.
 */
#include "tools/storypack/source_tree.h"

#include <algorithm>
#include <fstream>

#include "engine/json/json.h"
#include "tools/storypack/pack_source.h"

namespace storypack {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so "/a/content" does not contain "/a/content2". A path equal to
// `top` counts as within it.
bool isWithin(const fs::path& top, const fs::path& path) {
    auto [t, p] = std::mismatch(top.begin(), top.end(), path.begin(), path.end());
    return t == top.end();
}

std::string shownPath(const std::string& shown, const fs::path& root, const fs::path& path) {
    std::string base = shown;
    // Strips trailing slashes so that "content/" does not give "content//x"; a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + path.lexically_relative(root).generic_string();
}

// Sound and video recipes count whatever their extension; a copied file counts only with exactly
// ".json", in lower case.
bool isJsonSource(const SourceItem& item) {
    return item.m_Kind == SourceKind::Sound || item.m_Kind == SourceKind::Video ||
           (item.m_Kind == SourceKind::Copy && item.m_Source.extension() == ".json");
}

}  // namespace

bool checkTreeLinks(const fs::path& root, const std::string& shown, Problems& problems) {
    std::error_code ec;
    const fs::path top = fs::canonical(root, ec);
    if (ec)
        return true;  // a missing root is reported by the reader
    bool clean = true;
    // The walk does not follow links, so every link is met as itself.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec))
            continue;
        // The link's own path is kept for the report, since that is the entry someone has to find
        // and change; the target is used for the tests.
        const fs::path link = it->path();
        std::error_code resolveError;
        const fs::path target = fs::weakly_canonical(link, resolveError);
        const fs::path holder = fs::canonical(link.parent_path(), resolveError);
        if (resolveError || !isWithin(top, target)) {
            problems.add(shownPath(shown, root, link), "",
                         "is a link to '" +
                             (resolveError ? fs::read_symlink(link, ec).string() : target.string()) +
                             "', outside the content tree; refused");
            // Example: "a/b/up" pointing to "a" has the target "a" and the holder "a/b", so it is
            // a loop. The same link pointing to "a/c" passes, because "a/c" does not contain
            // "a/b".
            clean = false;
        } else if (fs::is_directory(target, ec) && isWithin(target, holder)) {
            problems.add(shownPath(shown, root, link), "",
                         "is a link to the folder '" + target.lexically_relative(top).generic_string() +
                             "' that holds it; refused");
            clean = false;
        }
    }
    return clean;
}

// `reason` is written only on failure; an empty return value is the sign of success that
// checkJsonSyntax tests.
std::string jsonErrorPlace(const std::string& text, std::string& reason) {
    engine::json::ParseError error;
    if (engine::json::parse(text, error))
        return {};
    reason = error.m_Reason;
    return "line " + std::to_string(error.m_Line) + ", column " + std::to_string(error.m_Column);
}

bool checkJsonSyntax(const PackSource& pack, Problems& problems) {
    bool clean = true;
    for (const SourceItem& item : pack.m_Items) {
        if (!isJsonSource(item))
            continue;
        std::ifstream in(item.m_Source, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        std::string reason;
        std::string place = jsonErrorPlace(text, reason);
        if (place.empty())
            continue;
        problems.add(pack.shown(item.m_SourceRel), place, "is not valid JSON: " + reason);
        clean = false;
    }
    return clean;
}

}  // namespace storypack
