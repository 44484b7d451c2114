#pragma once
// What the request queue and the bundle packets run on: the web client, the local bundle cache and the
// persistent data folder, plus the limits that keep a hostile content server from exhausting memory.
#include <cstddef>
#include <filesystem>
#include <memory>

namespace engine::net {
class WebClient;
}
namespace engine::bundle {
class BundleCache;
}

class AssetEnvironment {
public:
    struct Limits {
        std::size_t m_MaxListBytes = 1u << 20;       // BundleData.json
        std::size_t m_MaxManifestBytes = 16u << 20;  // the manifest bundle
        std::size_t m_MaxBundleBytes = 512u << 20;   // a bundle whose size the list does not give
        std::size_t m_MaxBytesPacket = 64u << 20;    // any other bytes request
        // A transfer slower than this for that long is given up (a bundle download then resumes where it
        // stopped); there is no limit on a transfer's total time, so any link that moves finishes.
        std::size_t m_LowSpeedBytesPerSecond = 4096;
        double m_LowSpeedSeconds = 30.0;
    };

    // `web` may be null: a client of our own is made on first use. The cache lives in <dataFolder>/bundles.
    static void Configure(engine::net::WebClient* web, std::filesystem::path dataFolder);
    // Drops the own client and the cache (tests, shutdown).
    static void Reset();

    static engine::net::WebClient* Web();
    static engine::bundle::BundleCache* Cache();
    static const std::filesystem::path& PersistentDataPath();
    static Limits& GetLimits();
};
