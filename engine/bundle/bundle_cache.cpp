/*
 * Keeps bundle files on disk with one folder per name and one file per hash, so a file's own name
 * states the content it must have. The calls that take a bundle name check it with
 * isSafeBundleName before they use it in a path, except pathOf, which leaves that to its caller. A
 * store passes through prepareFolder, a hash comparison and an atomic write. A read hashes the
 * file first, and a mismatch deletes it. Beyond the root path and the ready flag no state is held
 * in memory: what is cached is whatever the disk shows at the time of the call.
 */
#include "engine/bundle/bundle_cache.h"

#include "engine/bundle/asset_path.h"
#include "engine/bundle/atomic_file.h"
#include "engine/bundle/mapped_file.h"
#include "engine/core/log.h"

namespace engine::bundle {

namespace fs = std::filesystem;

namespace {

// The size test comes first because the subtraction would wrap around for a name shorter than the
// suffix.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// When the folder cannot be made, m_Ready stays false, and isCached, store, storeFile and load
// then refuse at once. versionsOf and deleteAll do not look at the flag.
BundleCache::BundleCache(fs::path dataDir) : m_Root(std::move(dataDir) / "bundles") {
    std::error_code ec;
    fs::create_directories(m_Root, ec);
    if (ec || !fs::is_directory(m_Root)) {
        logError("bundle cache: cannot create " + m_Root.string() + ": " + ec.message());
        return;
    }
    // The sweep goes by suffix alone and cannot tell an abandoned file from one still being
    // written, so construct the cache before anything writes below this root. An iteration error
    // ends the sweep early but still leaves the cache ready.
    for (auto it = fs::recursive_directory_iterator(m_Root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && endsWith(it->path().filename().string(), kTEMP_SUFFIX)) {
            std::error_code rm;
            fs::remove(it->path(), rm);
            logInfo("bundle cache: removed the unfinished file " + it->path().string());
        }
    }
    m_Ready = true;
}

// Only joins the parts and does not check the name. For name "ui" and a hash with high part 1 and
// low part 2 the result ends in ui/00000000000000010000000000000002.
fs::path BundleCache::pathOf(std::string_view name, const Hash128& hash) const {
    return m_Root / std::string(name) / hash.toHex();
}

// A missing file is a quiet false. A file that cannot be read to its end is treated like a
// mismatch and deleted too.
bool BundleCache::verify(const fs::path& file, const Hash128& hash) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;
    auto actual = hashFile(file);
    if (!actual || *actual != hash) {
        logWarning("bundle cache: " + file.string() + " does not match its hash; deleted");
        fs::remove(file, ec);
        return false;
    }
    return true;
}

bool BundleCache::isCached(std::string_view name, const Hash128& hash) {
    if (!m_Ready)
        return false;
    if (!isSafeBundleName(name)) {
        logWarning("bundle cache: refused the bundle name '" + std::string(name) + "'");
        return false;
    }
    return verify(pathOf(name, hash), hash);
}

// Goes by file names alone and hashes nothing, so a version listed here can still be refused by
// load. The order is that of the directory, which is unspecified. A missing folder sets ec and
// gives an empty list.
std::vector<Hash128> BundleCache::versionsOf(std::string_view name) const {
    std::vector<Hash128> out;
    if (!isSafeBundleName(name))
        return out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_Root / std::string(name), ec)) {
        if (!e.is_regular_file())
            continue;
        if (auto h = Hash128::fromHex(e.path().filename().string()))
            out.push_back(*h);
    }
    return out;
}

void BundleCache::deleteAll(std::string_view name) {
    if (!isSafeBundleName(name)) {
        logWarning("bundle cache: refused the bundle name '" + std::string(name) + "'");
        return;
    }
    fs::path folder = m_Root / std::string(name);
    std::error_code ec;
    // Removing a folder that does not exist is not an error, so deleting an unknown name stays
    // silent.
    fs::remove_all(folder, ec);
    if (ec)
        logWarning("bundle cache: cannot delete " + folder.string() + ": " + ec.message());
}

bool BundleCache::prepareFolder(std::string_view name) {
    if (!m_Ready)
        return false;
    if (!isSafeBundleName(name)) {
        logWarning("bundle cache: refused the bundle name '" + std::string(name) + "'");
        return false;
    }
    std::error_code ec;
    // An existing folder is not an error here, so further versions of the same name pass straight
    // through.
    fs::create_directories(m_Root / std::string(name), ec);
    if (ec)
        logError("bundle cache: cannot create the folder of " + std::string(name) + ": " + ec.message());
    return !ec;
}

bool BundleCache::store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes) {
    if (!prepareFolder(name))
        return false;
    if (hashBytes(bytes) != hash) {
        logWarning("bundle cache: " + std::string(name) + " does not match its hash " + hash.toHex() +
                   "; not stored");
        return false;
    }
    return writeFileAtomically(pathOf(name, hash), bytes);
}

bool BundleCache::storeFile(std::string_view name, const Hash128& hash, const fs::path& source) {
    if (!prepareFolder(name))
        return false;
    // The source is hashed before the copy, so a wrong source never replaces a good file already
    // cached under this hash.
    auto actual = hashFile(source);
    if (!actual || *actual != hash) {
        logWarning("bundle cache: " + source.string() + " does not match the hash " + hash.toHex() + " of " +
                   std::string(name) + "; not stored");
        return false;
    }
    fs::path target = pathOf(name, hash);
    if (!copyFileAtomically(source, target))
        return false;
    // The copy could have been changed under us; trust only what is now on disk.
    return verify(target, hash);
}

std::shared_ptr<Bundle> BundleCache::load(std::string_view name, const Hash128& hash,
                                          const OpenOptions& options) {
    if (!m_Ready)
        return nullptr;
    if (!isSafeBundleName(name)) {
        logWarning("bundle cache: refused the bundle name '" + std::string(name) + "'");
        return nullptr;
    }
    // The file is read once: its mapping is hashed, and the bundle then reads its entries from the same
    // bytes, so what was hashed is what is read.
    const fs::path file = pathOf(name, hash);
    std::error_code ec;
    // A version that is not cached is an ordinary answer, so it returns here, before
    // MappedFile::open would log a warning.
    if (!fs::is_regular_file(file, ec))
        return nullptr;
    auto mapping = MappedFile::open(file);
    if (!mapping)
        return nullptr;
    // A piece at a time, each let go once hashed: the entries a game reads come back on their own.
    constexpr std::size_t kPIECE = 4u << 20;
    // Only the first piece is requested here; the callback requests each later one. A file of 10
    // MiB is hashed as 4, 4 and 2 MiB, and after the last piece 8 + 2 is not below 10, so nothing
    // more is requested. The next piece is brought in before the current one is dropped, which
    // keeps about two pieces in memory at a time.
    mapping->readAhead(0, kPIECE);
    const Hash128 actual = hashInPieces(mapping->bytes(), kPIECE, [&](std::size_t at, std::size_t size) {
        if (at + size < mapping->bytes().size())
            mapping->readAhead(at + size, kPIECE);
        mapping->letGo(at, size);
    });
    if (actual != hash) {
        logWarning("bundle cache: " + file.string() + " does not match its hash; deleted");
        mapping.reset();
        fs::remove(file, ec);
        return nullptr;
    }
    // Works on a copy so that the caller's limits pass through unchanged and only the flag
    // differs.
    OpenOptions checked = options;
    checked.m_WholeFileChecked = true;  // every byte of the mapping has just been hashed
    return Bundle::openMapped(std::move(mapping), std::string(name), checked);
}

}  // namespace engine::bundle
