/*
 * Builds a zip archive with libzip in a temporary file and renames it onto the target. Entries are
 * sorted and checked before anything on disk is touched, so refused input leaves an existing
 * target as it was. libzip only records the entries while they are added and reads their bytes in
 * zip_close, so the entry list must stay unchanged until then. Once the archive is open, a failing
 * libzip step goes through fail, which gives up the handle.
 */
#include "engine/bundle/bundle_writer.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "engine/bundle/asset_path.h"
#include "engine/bundle/atomic_file.h"
#include "engine/core/log.h"

namespace engine::bundle {

namespace {

constexpr zip_uint16_t kDOS_TIME = 0;                        // 00:00:00
// A DOS date holds the years since 1980 from bit 9 up, the month from bit 5 and the day in the low
// five bits.
constexpr zip_uint16_t kDOS_DATE = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
// For entries marked as Unix, the upper 16 bits of the external attributes hold the file mode,
// here a regular file with permissions 644.
constexpr zip_uint32_t kUNIX_FILE_MODE = 0100644u << 16;

// The error text belongs to the handle, so it must be read before zip_discard frees it.
bool fail(zip_t* zip, const std::string& what) {
    logError("bundle writer: " + what + ": " + zip_strerror(zip));
    zip_discard(zip);
    return false;
}

}  // namespace

// Finds out by compressing the whole input once and keeping only the size, so an entry that is
// then deflated is compressed twice. With 1000 bytes in, 900 out passes (9000 <= 9000) and 901
// does not (9010 > 9000).
bool worthCompressing(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    uLongf packed = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<Bytef> out(packed);
    if (compress2(out.data(), &packed, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        return true;  // let libzip decide as before
    return packed * 10 <= bytes.size() * 9;
}

bool writeBundle(const std::filesystem::path& target, std::vector<BundleEntry> entries) {
    // Sorting fixes the entry order and also puts equal paths side by side, so comparing with the
    // previous entry is enough to find a repeat.
    std::sort(entries.begin(), entries.end(),
              [](const BundleEntry& a, const BundleEntry& b) { return a.m_Path < b.m_Path; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!isSafeEntryPath(entries[i].m_Path)) {
            logError("bundle writer: unsafe entry path '" + entries[i].m_Path + "'");
            return false;
        }
        if (i > 0 && entries[i].m_Path == entries[i - 1].m_Path) {
            logError("bundle writer: entry '" + entries[i].m_Path + "' given twice");
            return false;
        }
    }
    // The temporary file lies next to the target because a rename cannot cross file systems.
    std::filesystem::path temp = target.string() + kTEMP_SUFFIX;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    int error = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        logError("bundle writer: cannot create " + temp.string());
        return false;
    }
    for (const BundleEntry& entry : entries) {
        // The last argument, 0, leaves the buffer owned by the entry; libzip will not free it.
        zip_source_t* src = zip_source_buffer(zip, entry.m_Bytes.data(), entry.m_Bytes.size(), 0);
        if (!src)
            return fail(zip, "source for " + entry.m_Path);
        zip_int64_t idx = zip_file_add(zip, entry.m_Path.c_str(), src, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds, so it is freed by hand on
        // this path alone.
        if (idx < 0) {
            zip_source_free(src);
            return fail(zip, "add " + entry.m_Path);
        }
        auto u = static_cast<zip_uint64_t>(idx);
        const bool deflate = entry.m_Compress && worthCompressing(entry.m_Bytes);
        if (zip_set_file_compression(zip, u, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) != 0 ||
            zip_file_set_dostime(zip, u, kDOS_TIME, kDOS_DATE, 0) != 0 ||
            zip_file_set_external_attributes(zip, u, 0, ZIP_OPSYS_UNIX, kUNIX_FILE_MODE) != 0) {
            return fail(zip, "attributes of " + entry.m_Path);
        }
    }
    if (entries.empty()) {
        // libzip writes nothing for an empty archive; a bundle file must exist, so write the empty directory.
        zip_discard(zip);
        static const std::uint8_t kEMPTY_ZIP[22] = {0x50, 0x4b, 0x05, 0x06};
        return writeFileAtomically(target, kEMPTY_ZIP);
    }
    // A failed zip_close leaves the handle open, so it still has to be discarded.
    if (zip_close(zip) != 0)
        return fail(zip, "write " + temp.string());
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        logError("bundle writer: cannot move " + temp.string() + " into place");
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine::bundle
