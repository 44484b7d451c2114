#pragma once
// The content bundles of one content version: reads the bundle list and the manifest from the content
// server, decides which bundles must be downloaded and which only loaded from the local cache, runs the
// download and load phases through the request queue, reports every step, and answers asset lookups in the
// loaded bundles.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_list.h"
#include "engine/core/enum_names.h"
#include "game/assets/bundle_packets.h"
#include "game/frame/singleton_game_object.h"

class BundleManager : public SingletonGameObject<BundleManager> {
    ENGINE_COMPONENT(BundleManager, SingletonGameObject<BundleManager>)
public:
    enum class kRESULT_TYPE {
        None = 0,
        NeedToAll = 1,
        NeedToPart = 2,
        ProceedToTheNext = 3,
        AlreadyAllExist = 4,
        Error = 5
    };
    STORY_ENUM_NAMES_IN_CLASS(kRESULT_TYPE, None, NeedToAll, NeedToPart, ProceedToTheNext, AlreadyAllExist,
                              Error)

    static constexpr const char* kVERSION_FOLDER_FORMAT = "{0}AOS/{1}/";

    // Server mode: the version folder under the content server's base URL; else the package's
    // StreamingAssets folder.
    void Initialization(int bundleVersion, bool isServer, const std::string& url);
    void ReqBundleData(const std::string& fileName, bool onlyNonCacheBundle, ActionOf<kRESULT_TYPE> callback);
    void ReqBundleDownload(ActionOf<float> progress);
    void ReqBundleLoad(ActionOf<float> progress);
    void ResetDownloadPacket();
    void ResetLoadPacket();
    int GetDownloadPacketCount() const { return static_cast<int>(m_DownloadPacket.size()); }
    int GetLoadPacketCount() const { return static_cast<int>(m_LoadPacket.size()); }
    // Megabytes of the pending downloads; a bundle the list does not size counts 0.
    double GetDownloadSize() const;
    // Bytes of each pending download, in list order.
    std::vector<std::int64_t> GetDownloadSizes() const;

    // The asset of type T at the full asset path in the loaded bundle `bundleName`, or nothing.
    template <class T>
    std::shared_ptr<T> LoadBundleObject(std::string_view bundleName, std::string_view fileName) {
        auto bundle = GetBundle(bundleName);
        return bundle ? bundle->load<T>(fileName) : nullptr;
    }
    std::shared_ptr<engine::bundle::Bundle> GetBundle(std::string_view bundleName) const;
    bool IsLoaded(std::string_view bundleName) const { return GetBundle(bundleName) != nullptr; }
    std::vector<std::string> LoadedBundleNames() const;

    int GetBundleVersion() const { return m_BundleVersion; }
    const std::string& GetURL() const { return m_URL; }

    void DisposeObject() override;

protected:
    void onCreate() override;

private:
    void Report(kRESULT_TYPE result);
    void Fail();
    void ResBundleData(const std::string& error, const std::string& bytes);
    void ResManifest(bool isError, std::shared_ptr<engine::bundle::Bundle> manifest);
    void WriteManifestRecord();
    void UnloadBundle(const std::string& name);
    std::shared_ptr<BundleLoadPacket> MakeLoadPacket(const std::string& name,
                                                     const engine::bundle::Hash128& hash);

    engine::bundle::BundleList m_BundleData;
    ActionOf<kRESULT_TYPE> m_Result;
    int m_BundleVersion = 0;
    std::string m_URL;
    bool m_IsOnlyNoneCacheBundle = false;
    std::vector<std::shared_ptr<BundleDownloadPacket>> m_DownloadPacket;
    std::vector<std::shared_ptr<BundleLoadPacket>> m_LoadPacket;
    std::map<std::string, std::shared_ptr<engine::bundle::Bundle>, std::less<>> m_DicBundle;
    // Bumped when a check starts or the manager is disposed: answers of an older check are ignored.
    int m_Check = 0;
};
