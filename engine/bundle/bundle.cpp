#include "engine/bundle/bundle.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/bundle/asset_path.h"
#include "engine/bundle/hash128.h"
#include "engine/core/log.h"

namespace engine::bundle {

struct Bundle::Impl {
    std::string m_Name;
    std::vector<std::uint8_t> m_Memory;           // backing bytes of an archive opened from memory
    std::shared_ptr<const MappedFile> m_Mapping;  // or of one opened from a mapped file
    std::span<const std::uint8_t> m_Bytes;        // the archive when it lies in memory (either of the above)
    // Where each entry's local header starts in m_Bytes, by entry index; empty when the archive is not in
    // memory or its directory is not one this reader walks (ZIP64): entries are then read through libzip.
    std::vector<std::uint64_t> m_LocalHeaders;
    zip_t* m_Zip = nullptr;
    OpenOptions m_Options;
    std::vector<std::string> m_Paths;
    std::map<std::string, zip_uint64_t, std::less<>> m_Index;              // path -> entry index
    std::map<std::string, std::vector<std::string>, std::less<>> m_Stems;  // stem -> paths
    std::map<std::string, zip_uint64_t, std::less<>> m_Sizes;
    struct Stored {
        std::uint16_t m_Method = ZIP_CM_STORE;
        zip_uint64_t m_CompressedSize = 0;
    };
    std::map<std::string, Stored, std::less<>> m_Stored;  // how each entry lies in the archive
    // Each object made from an entry: held until the next trim finds nothing else holding it, then known
    // only weakly, so a load while it lives elsewhere answers the same object.
    struct Made {
        std::weak_ptr<void> m_Weak;
        std::shared_ptr<void> m_Retained;
    };
    std::map<std::pair<std::string, AssetTypeKey>, Made> m_Objects;
    mutable std::mutex m_Mutex;

    Impl() { liveBundles().add(this); }
    ~Impl() {
        liveBundles().remove(this);
        close();
    }

    // Every open bundle, so one call can trim all their objects.
    class Registry {
    public:
        void add(Impl* impl) {
            std::lock_guard lock(m_Mutex);
            m_List.push_back(impl);
        }
        void remove(Impl* impl) {
            std::lock_guard lock(m_Mutex);
            m_List.erase(std::remove(m_List.begin(), m_List.end(), impl), m_List.end());
        }
        // Drops the bundles' own hold on their objects; `released` takes the ones only they held, to be
        // freed once no lock is held (an object's destructor may reach a bundle).
        std::size_t trim(std::vector<std::shared_ptr<void>>& released) {
            std::lock_guard lock(m_Mutex);
            std::size_t freed = 0;
            for (Impl* impl : m_List)
                freed += impl->trimObjects(released);
            return freed;
        }

    private:
        std::mutex m_Mutex;
        std::vector<Impl*> m_List;
    };
    static Registry& liveBundles() {
        static Registry registry;
        return registry;
    }

    std::size_t trimObjects(std::vector<std::shared_ptr<void>>& released) {
        std::lock_guard lock(m_Mutex);
        std::size_t freed = 0;
        for (auto it = m_Objects.begin(); it != m_Objects.end();) {
            Made& made = it->second;
            if (made.m_Retained && made.m_Retained.use_count() == 1) {
                released.push_back(std::move(made.m_Retained));
                ++freed;
                it = m_Objects.erase(it);
                continue;
            }
            made.m_Retained.reset();  // held elsewhere: known weakly from now on
            if (made.m_Weak.expired()) {
                it = m_Objects.erase(it);
            } else {
                ++it;
            }
        }
        return freed;
    }
    void close() {
        if (m_Zip) {
            zip_discard(m_Zip);
            m_Zip = nullptr;
        }
        m_Memory.clear();
        m_Memory.shrink_to_fit();
        m_Mapping.reset();
        m_Bytes = {};
        m_LocalHeaders.clear();
        m_Index.clear();
        m_Stems.clear();
        m_Sizes.clear();
        m_Stored.clear();
    }

    void log(std::string_view what) const { logWarning("bundle " + m_Name + ": " + std::string(what)); }

    bool index() {
        zip_int64_t count = zip_get_num_entries(m_Zip, 0);
        if (count < 0)
            return false;
        if (static_cast<std::uint64_t>(count) > m_Options.m_MaxEntries) {
            log("refused: " + std::to_string(count) + " entries (limit " +
                std::to_string(m_Options.m_MaxEntries) + ")");
            return false;
        }
        if (!m_Bytes.empty())
            m_LocalHeaders = localHeaderOffsets(m_Bytes, static_cast<std::uint64_t>(count));
        std::uint64_t total = 0;
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(m_Zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
                log("entry " + std::to_string(i) + " unreadable, refused");
                continue;
            }
            std::string path = st.name;
            if (!path.empty() && path.back() == '/' && isSafeEntryPath(path.substr(0, path.size() - 1))) {
                continue;  // a directory entry
            }
            if (!isSafeEntryPath(path)) {
                log("entry '" + path + "' has an unsafe name, refused");
                continue;
            }
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
                log("entry '" + path + "' is encrypted, refused");
                continue;
            }
            zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
            if (size > m_Options.m_MaxEntrySize) {
                log("entry '" + path + "' declares " + std::to_string(size) + " bytes (limit " +
                    std::to_string(m_Options.m_MaxEntrySize) + "), refused");
                continue;
            }
            if (total + size > m_Options.m_MaxTotalSize) {
                log("entry '" + path + "' goes over the total size limit, refused");
                continue;
            }
            if (m_Index.count(path)) {
                log("entry '" + path + "' appears twice, second refused");
                continue;
            }
            total += size;
            m_Index.emplace(path, i);
            m_Sizes.emplace(path, size);
            if ((st.valid & ZIP_STAT_COMP_METHOD) && (st.valid & ZIP_STAT_COMP_SIZE))
                m_Stored.emplace(path, Stored{st.comp_method, st.comp_size});
            m_Paths.push_back(path);
            m_Stems[std::string(stemOf(path))].push_back(path);
        }
        std::sort(m_Paths.begin(), m_Paths.end());
        return true;
    }

    std::optional<std::string> resolve(std::string_view path) const {
        if (m_Index.find(path) != m_Index.end())
            return std::string(path);
        if (hasExtension(path))
            return std::nullopt;
        auto it = m_Stems.find(path);
        if (it == m_Stems.end())
            return std::nullopt;
        // An entry without extension is its own stem and was found above.
        if (it->second.size() == 1)
            return it->second.front();
        std::string message = "'";
        message.append(path);
        message += "' is ambiguous: ";
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            message += i == 0 ? "" : ", ";
            message += it->second[i];
        }
        log(message);
        return std::nullopt;
    }

    std::optional<std::vector<std::uint8_t>> read(const std::string& path) const {
        if (!m_Zip) {
            log("read of '" + path + "' after unload");
            return std::nullopt;
        }
        zip_uint64_t idx = m_Index.at(path);
        zip_uint64_t size = m_Sizes.at(path);
        if (m_Options.m_WholeFileChecked) {
            auto stored = m_Stored.find(path);
            if (stored != m_Stored.end() &&
                (stored->second.m_Method == ZIP_CM_STORE || stored->second.m_Method == ZIP_CM_DEFLATE)) {
                if (auto data = entryData(idx, stored->second.m_CompressedSize))
                    return readInMemory(path, *data, size, stored->second);
                return readRaw(path, idx, size, stored->second);
            }
        }
        zip_file_t* file = zip_fopen_index(m_Zip, idx, 0);
        if (!file) {
            log("cannot open entry '" + path + "': " + zip_strerror(m_Zip));
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(size);
        zip_uint64_t got = 0;
        bool ok = true;
        while (got < size) {
            zip_int64_t n = zip_fread(file, bytes.data() + got, size - got);
            if (n <= 0) {
                ok = false;
                break;
            }
            got += static_cast<zip_uint64_t>(n);
        }
        std::uint8_t extra = 0;
        if (ok && zip_fread(file, &extra, 1) != 0)
            ok = false;  // more data than declared
        if (zip_fclose(file) != 0)
            ok = false;  // CRC mismatch shows here
        if (!ok) {
            log("entry '" + path + "' is damaged (size or CRC does not match)");
            return std::nullopt;
        }
        return bytes;
    }

    // The bytes of entry `idx` as they lie in the in-memory archive, when its local header can be found.
    std::optional<std::span<const std::uint8_t>> entryData(zip_uint64_t idx, zip_uint64_t compressed) const {
        if (idx >= m_LocalHeaders.size())
            return std::nullopt;
        const std::uint64_t header = m_LocalHeaders[idx];
        if (header > m_Bytes.size() || m_Bytes.size() - header < 30 || le32(m_Bytes, header) != 0x04034b50u)
            return std::nullopt;
        const std::uint64_t data = header + 30 + le16(m_Bytes, header + 26) + le16(m_Bytes, header + 28);
        if (data > m_Bytes.size() || m_Bytes.size() - data < compressed)
            return std::nullopt;
        return m_Bytes.subspan(data, compressed);
    }

    // An entry of an in-memory archive whose every byte was checked against its hash: stored ones are
    // copied straight out, deflated ones inflated straight from the archive's bytes.
    std::optional<std::vector<std::uint8_t>> readInMemory(const std::string& path,
                                                          std::span<const std::uint8_t> data,
                                                          zip_uint64_t size, const Stored& stored) const {
        // The entry's pages of a mapped file go once it is copied or inflated: its object keeps what it
        // needs.
        struct LetGo {
            const MappedFile* m_File;
            std::size_t m_Offset, m_Size;
            ~LetGo() {
                if (m_File)
                    m_File->letGo(m_Offset, m_Size);
            }
        } letGo{m_Mapping.get(), static_cast<std::size_t>(data.data() - m_Bytes.data()), data.size()};
        if (stored.m_Method == ZIP_CM_STORE) {
            if (data.size() == size)
                return std::vector<std::uint8_t>(data.begin(), data.end());
        } else {
            std::vector<std::uint8_t> bytes(size);
            if (inflateBuffer(data, bytes))
                return bytes;
        }
        log("entry '" + path + "' is damaged (its size or its deflate stream does not match)");
        return std::nullopt;
    }

    static std::uint16_t le16(std::span<const std::uint8_t> b, std::uint64_t at) {
        return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
    }
    static std::uint32_t le32(std::span<const std::uint8_t> b, std::uint64_t at) {
        return static_cast<std::uint32_t>(le16(b, at)) | (static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
    }

    // The local header offset of every entry, in directory order (libzip's entry indices), read from the
    // end-of-directory record and the central directory. Empty for anything unexpected, ZIP64 included.
    static std::vector<std::uint64_t> localHeaderOffsets(std::span<const std::uint8_t> b,
                                                         std::uint64_t count) {
        constexpr std::uint64_t kEND_SIZE = 22, kMAX_COMMENT = 0xFFFF;
        if (b.size() < kEND_SIZE)
            return {};
        std::uint64_t end = b.size() - kEND_SIZE;
        const std::uint64_t lowest = end > kMAX_COMMENT ? end - kMAX_COMMENT : 0;
        while (le32(b, end) != 0x06054b50u) {
            if (end == lowest)
                return {};
            --end;
        }
        const std::uint64_t entries = le16(b, end + 10);
        const std::uint64_t directorySize = le32(b, end + 12);
        std::uint64_t at = le32(b, end + 16);
        if (entries != count || entries == 0xFFFF || at == 0xFFFFFFFFu || at > end ||
            end - at < directorySize)
            return {};
        std::vector<std::uint64_t> offsets;
        offsets.reserve(entries);
        for (std::uint64_t i = 0; i < entries; ++i) {
            if (end - at < 46 || le32(b, at) != 0x02014b50u)
                return {};
            const std::uint64_t offset = le32(b, at + 42);
            if (offset == 0xFFFFFFFFu)
                return {};
            offsets.push_back(offset);
            at += 46 + le16(b, at + 28) + le16(b, at + 30) + le16(b, at + 32);
        }
        return offsets;
    }

    static bool inflateBuffer(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& bytes) {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)  // a raw deflate stream, as zip stores it
            return false;
        stream.next_in = const_cast<Bytef*>(in.data());
        stream.next_out = bytes.data();
        std::uint64_t inLeft = in.size(), outLeft = bytes.size();
        int result = Z_OK;
        while (result == Z_OK) {
            // avail_in and avail_out are 32 bits wide: large entries go in windows of at most 1 GiB.
            const uInt inWindow = static_cast<uInt>(std::min<std::uint64_t>(inLeft, 1u << 30));
            const uInt outWindow = static_cast<uInt>(std::min<std::uint64_t>(outLeft, 1u << 30));
            stream.avail_in = inWindow;
            stream.avail_out = outWindow;
            result = inflate(&stream, Z_NO_FLUSH);
            inLeft -= inWindow - stream.avail_in;
            outLeft -= outWindow - stream.avail_out;
            if (result == Z_OK && inWindow == stream.avail_in && outWindow == stream.avail_out)
                break;  // no progress: the stream wants more than the entry holds
        }
        // A stream that wants to write past the declared size stops with Z_BUF_ERROR.
        const bool ok = result == Z_STREAM_END && inLeft == 0 && outLeft == 0;
        inflateEnd(&stream);
        return ok;
    }

    // An entry of a file whose every byte was checked against its hash: its bytes as they lie in the
    // archive, inflated here, so no CRC-32 is computed over them a second time.
    std::optional<std::vector<std::uint8_t>> readRaw(const std::string& path, zip_uint64_t idx,
                                                     zip_uint64_t size, const Stored& stored) const {
        std::vector<std::uint8_t> bytes(size);
        bool ok = false;
        if (stored.m_Method == ZIP_CM_STORE) {
            ok = stored.m_CompressedSize == size && readStored(idx, bytes);
        } else {
            zip_file_t* file = zip_fopen_index(m_Zip, idx, ZIP_FL_COMPRESSED);
            if (!file) {
                log("cannot open entry '" + path + "': " + zip_strerror(m_Zip));
                return std::nullopt;
            }
            ok = inflateEntry(file, bytes, stored.m_CompressedSize);
            zip_fclose(file);
        }
        if (!ok) {
            log("entry '" + path + "' is damaged (its size or its deflate stream does not match)");
            return std::nullopt;
        }
        return bytes;
    }

    // The archive library computes an entry's CRC-32 over the bytes it hands out in order from the entry's
    // start, also for a raw read of a stored entry. Reading from the second byte on, and the first byte last,
    // leaves it one byte to check; the whole file's hash has covered every byte already.
    bool readStored(zip_uint64_t idx, std::vector<std::uint8_t>& bytes) const {
        if (bytes.empty())
            return true;
        zip_file_t* file = zip_fopen_index(m_Zip, idx, ZIP_FL_COMPRESSED);
        if (!file)
            return false;
        bool ok = zip_fseek(file, 1, SEEK_SET) == 0 && readExactly(file, bytes.data() + 1, bytes.size() - 1);
        std::uint8_t extra = 0;
        ok = ok && zip_fread(file, &extra, 1) == 0;  // nothing past the declared size
        ok = ok && zip_fseek(file, 0, SEEK_SET) == 0 && readExactly(file, bytes.data(), 1);
        zip_fclose(file);
        return ok;
    }

    static bool readExactly(zip_file_t* file, std::uint8_t* into, zip_uint64_t count) {
        zip_uint64_t got = 0;
        while (got < count) {
            zip_int64_t n = zip_fread(file, into + got, count - got);
            if (n <= 0)
                return false;
            got += static_cast<zip_uint64_t>(n);
        }
        return true;
    }

    static bool inflateEntry(zip_file_t* file, std::vector<std::uint8_t>& bytes, zip_uint64_t compressed) {
        constexpr zip_uint64_t kCHUNK = 256 << 10;
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)  // a raw deflate stream, as zip stores it
            return false;
        std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(compressed, kCHUNK)));
        stream.next_out = bytes.data();
        int result = Z_OK;
        zip_uint64_t left = compressed;
        zip_uint64_t outLeft = bytes.size();
        while (result == Z_OK && left > 0) {
            zip_uint64_t step = std::min(left, kCHUNK);
            if (!readExactly(file, chunk.data(), step))
                break;
            left -= step;
            stream.next_in = chunk.data();
            stream.avail_in = static_cast<uInt>(step);
            do {
                // avail_out is 32 bits wide: large entries are inflated in windows of at most 1 GiB.
                uInt window = static_cast<uInt>(std::min<zip_uint64_t>(outLeft, 1u << 30));
                stream.avail_out = window;
                result = inflate(&stream, Z_NO_FLUSH);
                outLeft -= window - stream.avail_out;
                // Input left over, or a full window with more room after it: inflate again. A stream that
                // wants to write past the declared size stops with Z_BUF_ERROR.
            } while (result == Z_OK && (stream.avail_in > 0 || (stream.avail_out == 0 && outLeft > 0)));
        }
        bool ok = result == Z_STREAM_END && left == 0 && outLeft == 0 && stream.avail_in == 0;
        inflateEnd(&stream);
        return ok;
    }
};

namespace {

constexpr std::uint64_t kMIN_ARCHIVE_SIZE = 22;  // the end-of-directory record alone

std::shared_ptr<Bundle> finishOpen(std::unique_ptr<Bundle::Impl> impl, zip_t* zip,
                                   std::shared_ptr<Bundle> (*make)(std::unique_ptr<Bundle::Impl>)) {
    impl->m_Zip = zip;
    if (!impl->index()) {
        logWarning("bundle " + impl->m_Name + ": not a usable archive");
        return nullptr;
    }
    return make(std::move(impl));
}

}  // namespace

Bundle::Bundle(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::openFile(const std::filesystem::path& file, std::string name,
                                         const OpenOptions& options) {
    if (options.m_Crc != 0) {
        auto crc = crc32File(file);
        if (!crc || *crc != options.m_Crc) {
            logWarning("bundle " + name + ": CRC check failed for " + file.string());
            return nullptr;
        }
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && size < kMIN_ARCHIVE_SIZE) {
        logWarning("bundle " + name + ": " + file.string() + " is too short to be an archive");
        return nullptr;
    }
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        logWarning("bundle " + name + ": cannot open " + file.string() + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->m_Name = std::move(name);
    impl->m_Options = options;
    return finishOpen(std::move(impl), zip, [](std::unique_ptr<Impl> i) {
        return std::shared_ptr<Bundle>(new Bundle(std::move(i)));
    });
}

std::shared_ptr<Bundle> Bundle::openMemory(std::vector<std::uint8_t> bytes, std::string name,
                                           const OpenOptions& options) {
    if (options.m_Crc != 0 && crc32Bytes(bytes) != options.m_Crc) {
        logWarning("bundle " + name + ": CRC check failed");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->m_Name = std::move(name);
    impl->m_Options = options;
    impl->m_Memory = std::move(bytes);
    impl->m_Bytes = impl->m_Memory;
    std::span<const std::uint8_t> backing(impl->m_Memory);
    return openBuffer(std::move(impl), backing);
}

std::shared_ptr<Bundle> Bundle::openMapped(std::shared_ptr<const MappedFile> file, std::string name,
                                           const OpenOptions& options) {
    if (!file) {
        return nullptr;
    }
    if (options.m_Crc != 0 && crc32Bytes(file->bytes()) != options.m_Crc) {
        logWarning("bundle " + name + ": CRC check failed");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->m_Name = std::move(name);
    impl->m_Options = options;
    std::span<const std::uint8_t> backing = file->bytes();
    const std::shared_ptr<const MappedFile> mapping = file;
    impl->m_Mapping = std::move(file);
    impl->m_Bytes = backing;
    auto bundle = openBuffer(std::move(impl), backing);
    // Opening reads every entry's header, which brings pages of the whole file in: they go again.
    mapping->letGo(0, backing.size());
    return bundle;
}

std::shared_ptr<Bundle> Bundle::openBuffer(std::unique_ptr<Impl> impl, std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMIN_ARCHIVE_SIZE) {
        logWarning("bundle " + impl->m_Name + ": too short to be an archive");
        return nullptr;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    zip_t* zip = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!zip) {
        logWarning("bundle " + impl->m_Name + ": not an archive: " + zip_error_strerror(&ze));
        if (src)
            zip_source_free(src);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    return finishOpen(std::move(impl), zip, [](std::unique_ptr<Impl> i) {
        return std::shared_ptr<Bundle>(new Bundle(std::move(i)));
    });
}

const std::string& Bundle::name() const {
    return m_Impl->m_Name;
}
const std::vector<std::string>& Bundle::paths() const {
    return m_Impl->m_Paths;
}  // fixed once opened

std::optional<std::string> Bundle::resolve(std::string_view path) const {
    std::lock_guard lock(m_Impl->m_Mutex);
    return m_Impl->resolve(path);
}

std::optional<std::vector<std::uint8_t>> Bundle::readBytes(std::string_view path) const {
    std::lock_guard lock(m_Impl->m_Mutex);
    auto found = m_Impl->resolve(path);
    if (!found)
        return std::nullopt;
    return m_Impl->read(*found);
}

std::optional<std::string> Bundle::readText(std::string_view path) const {
    auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<void> Bundle::loadErased(std::string_view path, AssetTypeKey type) {
    std::lock_guard lock(m_Impl->m_Mutex);
    auto found = m_Impl->resolve(path);
    if (!found)
        return nullptr;
    auto key = std::make_pair(*found, type);
    if (auto it = m_Impl->m_Objects.find(key); it != m_Impl->m_Objects.end()) {
        if (std::shared_ptr<void> alive = it->second.m_Weak.lock()) {
            it->second.m_Retained = alive;  // asked for again: kept until the next trim looks at it
            return alive;
        }
        m_Impl->m_Objects.erase(it);
    }
    auto loader = AssetLoaders::find(type);
    if (!loader) {
        m_Impl->log("no loader for the type asked of '" + *found + "'");
        return nullptr;
    }
    auto bytes = m_Impl->read(*found);
    if (!bytes)
        return nullptr;
    // The lock is held: the sibling reader goes straight to the archive.
    const std::string folder =
        found->substr(0, found->rfind('/') == std::string::npos ? 0 : found->rfind('/') + 1);
    AssetData data{m_Impl->m_Name, *found, fileStem(*found), *bytes,
                   [this, &folder](std::string_view relative) -> std::optional<std::vector<std::uint8_t>> {
                       auto sibling = m_Impl->resolve(folder + std::string(relative));
                       if (!sibling)
                           return std::nullopt;
                       return m_Impl->read(*sibling);
                   }};
    std::shared_ptr<void> object = loader(data);
    if (!object) {
        m_Impl->log("'" + *found + "' could not be decoded");
        return nullptr;
    }
    m_Impl->m_Objects.emplace(std::move(key), Impl::Made{object, object});
    return object;
}

void Bundle::unload() {
    std::map<std::pair<std::string, AssetTypeKey>, Impl::Made> objects;
    {
        std::lock_guard lock(m_Impl->m_Mutex);
        objects.swap(m_Impl->m_Objects);
        m_Impl->close();
    }
}

std::size_t Bundle::trimUnreferencedObjects() {
    std::vector<std::shared_ptr<void>> released;
    const std::size_t freed = Impl::liveBundles().trim(released);
    released.clear();  // freed here, with no bundle locked
    return freed;
}

bool Bundle::isLoaded() const {
    std::lock_guard lock(m_Impl->m_Mutex);
    return m_Impl->m_Zip != nullptr;
}

std::size_t Bundle::objectCount() const {
    std::lock_guard lock(m_Impl->m_Mutex);
    return static_cast<std::size_t>(
        std::count_if(m_Impl->m_Objects.begin(), m_Impl->m_Objects.end(),
                      [](const auto& entry) { return !entry.second.m_Weak.expired(); }));
}

}  // namespace engine::bundle
