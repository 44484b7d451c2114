/*
 * Takes one content version from its URL to a map of open bundles, phase by phase. ReqBundleData
 * fetches the list and then the manifest, whose entries ResManifest sorts into m_DownloadPacket
 * and m_LoadPacket. Each finished download adds a load packet, so ReqBundleLoad belongs after the
 * last of them; it fills m_DicBundle. Packet callbacks carry the m_Check number of their start and
 * give up when the manager is gone or the number has moved on.
 */
#include "game/assets/bundle_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/bundle/asset_path.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/manifest.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/storage/files.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bytes_packet.h"
#include "game/assets/packet_manager.h"
#include "game/assets/picture_loaders.h"
#include "game/tables/resource_manager.h"

namespace {

constexpr double kMEGABYTE = 1048576.0;

std::string StreamingAssetsFolder() {
    return (engine::Resources::root() / "StreamingAssets").string() + "/";
}

}  // namespace

void BundleManager::onCreate() {
    RegisterPictureLoaders();
    // The source may be asked at a time when no manager exists, so it checks HasInstance on every
    // lookup and answers null then.
    ResourceManager::SetBundleSource([](std::string_view name) -> std::shared_ptr<engine::bundle::Bundle> {
        return BundleManager::HasInstance() ? BundleManager::Instance()->GetBundle(name) : nullptr;
    });
}

void BundleManager::Initialization(int bundleVersion, bool isServer, const std::string& url) {
    if (isServer) {
        // Returns before m_URL and m_BundleVersion are touched, so the earlier target stays in
        // force.
        if (url.empty()) {
            engine::logError("[ BundleManager]::Initialization ] Empty URL");
            return;
        }
        // The format puts "AOS" straight after the base, so the slash must be there: base
        // "content" and version 12 give "content/AOS/12/".
        std::string base = url.back() == '/' ? url : url + "/";
        m_URL = engine::format(kVERSION_FOLDER_FORMAT, base, bundleVersion);
    } else {
        m_URL = StreamingAssetsFolder();
    }
    m_BundleVersion = bundleVersion;
}

void BundleManager::Report(kRESULT_TYPE result) {
    if (!m_Result)
        return;
    if (result == kRESULT_TYPE::Error) {
        Fail();
        return;
    }
    auto callback = m_Result;  // the caller may start over from inside
    callback(result);
}

// Takes the callback out of m_Result before calling it, so a check reports Error at most once and
// later steps find nothing to call. Clearing m_Result after the call instead would wipe the
// callback of a check started from inside.
void BundleManager::Fail() {
    auto callback = std::move(m_Result);
    m_Result = nullptr;
    if (callback)
        callback(kRESULT_TYPE::Error);
}

// The lists of pending packets are not emptied here. ResManifest appends to them and judges by
// their sizes, so a caller that starts over runs ResetDownloadPacket and ResetLoadPacket first, as
// BundleSequence::Start does.
void BundleManager::ReqBundleData(const std::string& fileName, bool onlyNonCacheBundle,
                                  ActionOf<kRESULT_TYPE> callback) {
    ++m_Check;
    m_IsOnlyNoneCacheBundle = onlyNonCacheBundle;
    m_Result = std::move(callback);
    auto packet = std::make_shared<BytesPacket>();
    packet->m_Path = m_URL + fileName;
    packet->m_MaxBytes = AssetEnvironment::GetLimits().m_MaxListBytes;
    int check = m_Check;
    auto self = engine::Weak<BundleManager>(this);
    packet->m_Result = [self, check](const std::string& error, const std::string& bytes) {
        BundleManager* manager = self.get();
        if (manager && manager->m_Check == check)
            manager->ResBundleData(error, bytes);
    };
    PacketManager::Instance()->AddPacket(packet);
}

void BundleManager::ResBundleData(const std::string& error, const std::string& bytes) {
    if (!error.empty()) {
        engine::logWarning("[BundleManager] bundle list: " + error);
        Fail();
        return;
    }
    auto list = engine::bundle::BundleList::parse(bytes);
    // The manifest name is joined to a folder path in WriteManifestRecord, so it is checked before
    // anything is written.
    if (!list || !engine::bundle::isSafeBundleName(list->m_ManifestName) || list->m_Hash.isZero()) {
        engine::logWarning("[BundleManager] the bundle list is not usable");
        Fail();
        return;
    }
    m_BundleData = std::move(*list);
    WriteManifestRecord();

    auto packet = std::make_shared<BundleDownloadPacket>();
    packet->m_Path = m_URL + m_BundleData.m_ManifestName;
    packet->m_BundleName = m_BundleData.m_ManifestName;
    packet->m_Hash = m_BundleData.m_Hash;
    // The opened bundle must come back with the result: with auto release the pointer would be
    // null and ResManifest would fail.
    packet->m_IsAutoRelease = false;
    packet->m_MaxBytes = AssetEnvironment::GetLimits().m_MaxManifestBytes;
    int check = m_Check;
    auto self = engine::Weak<BundleManager>(this);
    packet->m_Result = [self, check](bool isError, const std::string&, const std::string&,
                                     const engine::bundle::Hash128&,
                                     std::shared_ptr<engine::bundle::Bundle> bundle) {
        BundleManager* manager = self.get();
        if (manager && manager->m_Check == check)
            manager->ResManifest(isError, std::move(bundle));
    };
    PacketManager::Instance()->AddPacket(packet);
}

void BundleManager::WriteManifestRecord() {
    // A note of where this version's manifest came from; nothing reads it back.
    std::filesystem::path folder = AssetEnvironment::PersistentDataPath() / std::to_string(m_BundleVersion);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    engine::storage::writeTextAtomic(folder / m_BundleData.m_ManifestName,
                                     m_URL + m_BundleData.m_ManifestName);
}

std::shared_ptr<BundleLoadPacket> BundleManager::MakeLoadPacket(const std::string& name,
                                                                const engine::bundle::Hash128& hash) {
    auto packet = std::make_shared<BundleLoadPacket>();
    packet->m_Path = m_URL + name;
    packet->m_BundleName = name;
    packet->m_Hash = hash;
    packet->m_IsAutoRelease = false;
    // The listed size is the cap, held to the bundle limit. At the default 512 MiB, a listed
    // 3,000,000 bytes stays as it is, a listed 600 MiB becomes 512 MiB, and an unlisted bundle,
    // size 0, gets the full 512 MiB.
    packet->m_MaxBytes =
        std::min<std::uint64_t>(m_BundleData.sizeOf(name) ? m_BundleData.sizeOf(name)
                                                          : AssetEnvironment::GetLimits().m_MaxBundleBytes,
                                AssetEnvironment::GetLimits().m_MaxBundleBytes);
    return packet;
}

void BundleManager::ResManifest(bool isError, std::shared_ptr<engine::bundle::Bundle> manifestBundle) {
    if (isError || !manifestBundle) {
        Fail();
        return;
    }
    auto manifest = engine::bundle::Manifest::fromBundle(*manifestBundle);
    manifestBundle->unload();
    manifestBundle.reset();
    if (!manifest) {
        engine::logWarning("[BundleManager] the manifest is not usable");
        Fail();
        return;
    }
    engine::bundle::BundleCache* cache = AssetEnvironment::Cache();
    for (const auto& entry : manifest->m_Bundles) {
        // Name and hash are asked for together, so a bundle whose hash changed in the manifest
        // counts as not cached.
        bool cached = cache && cache->isCached(entry.m_Name, entry.m_Hash);
        if (m_IsOnlyNoneCacheBundle && cached)
            continue;
        if (cached) {
            if (m_DicBundle.count(entry.m_Name))
                continue;
            m_LoadPacket.push_back(MakeLoadPacket(entry.m_Name, entry.m_Hash));
        } else {
            auto packet = std::make_shared<BundleDownloadPacket>();
            packet->m_Path = m_URL + entry.m_Name;
            packet->m_BundleName = entry.m_Name;
            packet->m_Hash = entry.m_Hash;
            // This download only fills the cache; the bundle is opened later, by the load packet
            // made when the download finishes.
            packet->m_IsAutoRelease = true;
            packet->m_MaxBytes = MakeLoadPacket(entry.m_Name, entry.m_Hash)->m_MaxBytes;
            m_DownloadPacket.push_back(std::move(packet));
        }
    }
    // For a manifest of 10 bundles and lists that began empty: 10 downloads give NeedToAll, 3 give
    // NeedToPart, none with 7 loads gives None, and none with no loads gives AlreadyAllExist.
    std::size_t downloads = m_DownloadPacket.size();
    if (downloads > 0)
        Report(downloads == manifest->m_Bundles.size() ? kRESULT_TYPE::NeedToAll : kRESULT_TYPE::NeedToPart);
    else
        Report(m_LoadPacket.empty() ? kRESULT_TYPE::AlreadyAllExist : kRESULT_TYPE::None);
}

void BundleManager::UnloadBundle(const std::string& name) {
    auto it = m_DicBundle.find(name);
    if (it == m_DicBundle.end())
        return;
    // Callers of GetBundle may still share ownership, so erasing the entry alone would not be
    // enough to close the bundle.
    it->second->unload();
    m_DicBundle.erase(it);
}

void BundleManager::ReqBundleDownload(ActionOf<float> progress) {
    int check = m_Check;
    auto self = engine::Weak<BundleManager>(this);
    for (auto& packet : m_DownloadPacket) {
        packet->m_OnProgress = progress;
        // A bundle still open under this name is closed, and its cache entries dropped, before the
        // replacement is fetched.
        if (m_DicBundle.count(packet->m_BundleName)) {
            UnloadBundle(packet->m_BundleName);
            if (auto* cache = AssetEnvironment::Cache())
                cache->deleteAll(packet->m_BundleName);
        }
        packet->m_Result = [self, check](bool isError, const std::string& name, const std::string& url,
                                         const engine::bundle::Hash128& hash,
                                         std::shared_ptr<engine::bundle::Bundle>) {
            BundleManager* manager = self.get();
            if (!manager || manager->m_Check != check)
                return;
            if (isError) {
                if (!name.empty()) {
                    if (auto* cache = AssetEnvironment::Cache())
                        cache->deleteAll(name);
                }
                manager->Fail();
                return;
            }
            // Added before the report, because the last ProceedToTheNext makes BundleSequence
            // count the load packets and start loading.
            manager->m_LoadPacket.push_back(manager->MakeLoadPacket(name, hash));
            manager->Report(kRESULT_TYPE::ProceedToTheNext);
        };
        PacketManager::Instance()->AddPacket(packet);
    }
    // From here GetDownloadPacketCount and the size getters see nothing pending, so callers read
    // them before starting the download.
    m_DownloadPacket.clear();
}

void BundleManager::ReqBundleLoad(ActionOf<float> progress) {
    int check = m_Check;
    auto self = engine::Weak<BundleManager>(this);
    while (!m_LoadPacket.empty()) {
        auto packet = std::move(m_LoadPacket.back());
        m_LoadPacket.pop_back();
        packet->m_OnProgress = progress;
        packet->m_Result = [self, check](bool isError, const std::string& name,
                                         std::shared_ptr<engine::bundle::Bundle> bundle) {
            BundleManager* manager = self.get();
            if (!manager || manager->m_Check != check)
                return;
            if (isError || !bundle) {
                // With the cache entries gone, the next check downloads the bundle again instead
                // of failing on the same copy.
                if (auto* cache = AssetEnvironment::Cache())
                    cache->deleteAll(name);
                manager->Fail();
                return;
            }
            // Must come before emplace, which leaves an existing key as it is and would drop the
            // new bundle.
            manager->UnloadBundle(name);
            manager->m_DicBundle.emplace(name, std::move(bundle));
            manager->Report(kRESULT_TYPE::ProceedToTheNext);
        };
        PacketManager::Instance()->AddPacket(packet);
    }
}

// Reaches only packets not yet handed to the queue; callbacks of those already there fall silent
// once m_Check moves on.
void BundleManager::ResetDownloadPacket() {
    for (auto& packet : m_DownloadPacket)
        packet->DisposePacket();
    m_DownloadPacket.clear();
}

void BundleManager::ResetLoadPacket() {
    for (auto& packet : m_LoadPacket)
        packet->DisposePacket();
    m_LoadPacket.clear();
}

double BundleManager::GetDownloadSize() const {
    // Pending bundles listed at 3,145,728 and 1,048,576 bytes plus an unlisted one add up to 4.0.
    double bytes = 0;
    for (const auto& packet : m_DownloadPacket)
        bytes += static_cast<double>(m_BundleData.sizeOf(packet->m_BundleName));
    return bytes / kMEGABYTE;
}

std::vector<std::int64_t> BundleManager::GetDownloadSizes() const {
    std::vector<std::int64_t> sizes;
    sizes.reserve(m_DownloadPacket.size());
    for (const auto& packet : m_DownloadPacket)
        sizes.push_back(static_cast<std::int64_t>(m_BundleData.sizeOf(packet->m_BundleName)));
    return sizes;
}

std::shared_ptr<engine::bundle::Bundle> BundleManager::GetBundle(std::string_view bundleName) const {
    auto it = m_DicBundle.find(bundleName);
    return it == m_DicBundle.end() ? nullptr : it->second;
}

std::vector<std::string> BundleManager::LoadedBundleNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bundle] : m_DicBundle)
        names.push_back(name);
    return names;
}

void BundleManager::DisposeObject() {
    // Comes first, so that answers from packets already in the queue no longer touch the state
    // being cleared below.
    ++m_Check;
    m_BundleData = {};
    m_Result = nullptr;
    ResetDownloadPacket();
    ResetLoadPacket();
    for (auto& [name, bundle] : m_DicBundle)
        bundle->unload();
    m_DicBundle.clear();
    SingletonGameObject<BundleManager>::DisposeObject();
}
