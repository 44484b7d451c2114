#pragma once
// Rules for the names inside and around bundles: entry paths, stems, bundle names.
#include <string>
#include <string_view>

namespace engine::bundle {

// An entry path is relative, '/'-separated, without "." or ".." parts, backslashes, control characters,
// drive letters or empty parts. Anything else is refused when an archive is opened.
bool isSafeEntryPath(std::string_view path);

// A bundle name becomes a file and a cache folder name: 1..128 of [A-Za-z0-9_.-], not "." or "..".
bool isSafeBundleName(std::string_view name);

// "a/b/c.png" -> "a/b/c"; a path whose last part has no '.' is its own stem.
std::string_view stemOf(std::string_view path);
// True when the last part of the path has an extension.
bool hasExtension(std::string_view path);
// "a/b/c.png" -> "c".
std::string_view fileStem(std::string_view path);

}  // namespace engine::bundle
