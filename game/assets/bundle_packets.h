#pragma once
// The bundle requests of the queue. A download stores the bundle in the local cache under (name, hash) and
// aborts the queue when it fails; a load opens the cached version (downloading it first when it is not
// there) and lets the queue go on when it fails.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/bundle/bundle.h"
#include "engine/bundle/hash128.h"
#include "game/assets/based_packet.h"

namespace engine::net {
class WebRequestHandle;
}

class BundlePacketBase : public BasedPacket {
public:
    std::string m_BundleName;
    std::uint32_t m_CRC = 0;  // 0: no check
    engine::bundle::Hash128 m_Hash;
    bool m_IsAutoRelease = false;
    std::size_t m_MaxBytes = 0;  // 0: the environment's bundle limit

protected:
    // Fetches m_Path into the cache. Empty error on success.
    engine::Routine Fetch(std::string& error);
};

class BundleDownloadPacket : public BundlePacketBase {
public:
    using Result = ActionOf<bool /*isError*/, const std::string& /*name*/, const std::string& /*url*/,
                            const engine::bundle::Hash128&, std::shared_ptr<engine::bundle::Bundle>>;
    Result m_Result;

    engine::Routine Execute(Action done) override;
    void DisposePacket() override;
};

class BundleLoadPacket : public BundlePacketBase {
public:
    using Result =
        ActionOf<bool /*isError*/, const std::string& /*name*/, std::shared_ptr<engine::bundle::Bundle>>;
    Result m_Result;

    engine::Routine Execute(Action done) override;
    void DisposePacket() override;
};
