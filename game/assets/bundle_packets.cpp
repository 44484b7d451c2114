/*
 * Coroutines that bring one bundle into the cache and open it, spread over frames. Both Execute
 * methods wait for the cache; Fetch downloads, resumes and stores the bytes and reports through
 * its error string. A download packet goes straight to Fetch, a load packet tries the cache first.
 * On success the result callback runs before done(), so the receiver has its answer before the
 * packet signals its end.
 */
#include "game/assets/bundle_packets.h"

#include <span>

#include "engine/bundle/bundle_cache.h"
#include "engine/core/log.h"
#include "engine/net/web_client.h"
#include "game/assets/asset_environment.h"
#include "game/assets/packet_manager.h"
#include "game/assets/resumable_body.h"

namespace {

// Null both when there is no cache and when it is not ready, so callers have one test to make.
engine::bundle::BundleCache* ReadyCache() {
    engine::bundle::BundleCache* cache = AssetEnvironment::Cache();
    return cache && cache->ready() ? cache : nullptr;
}

}  // namespace

engine::Routine BundlePacketBase::Fetch(std::string& error) {
    const auto& limits = AssetEnvironment::GetLimits();
    const std::size_t maxBytes = m_MaxBytes ? m_MaxBytes : limits.m_MaxBundleBytes;
    ResumableBody body;
    while (true) {
        // Bytes already held count against the cap: with a cap of 100 and 60 held, the next
        // request may bring 40 from offset 60. Stopping here also keeps the unsigned subtraction
        // below from reaching zero or wrapping.
        if (body.nextOffset() >= maxBytes) {
            error = "response body larger than " + std::to_string(maxBytes) + " bytes";
            co_return;
        }
        auto request = engine::net::WebRequest::get(m_Path);
        request.maxBodyBytes(maxBytes - body.nextOffset())
            .lowSpeedLimit(limits.m_LowSpeedBytesPerSecond, limits.m_LowSpeedSeconds)
            .rangeFrom(body.nextOffset());
        engine::net::WebRequestHandle handle = AssetEnvironment::Web()->send(std::move(request));
        while (!handle.isDone()) {
            ReportProgress(body.progress(handle.progress()));
            co_await engine::NextFrame{};
        }
        // A step that is neither Done nor Fail goes round the loop again and asks from the new
        // offset.
        ResumableBody::Step step = body.take(handle.response());
        if (step == ResumableBody::Step::Done)
            break;
        if (step == ResumableBody::Step::Fail) {
            error = body.failure();
            co_return;
        }
        engine::logInfo("[BundlePacket] " + m_BundleName + " : " + handle.response().m_Error +
                        "; resuming at " + std::to_string(body.nextOffset()) + " bytes");
    }
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.bytes().data()), body.bytes().size());
    if (m_CRC != 0 && engine::bundle::crc32Bytes(bytes) != m_CRC) {
        error = "CRC mismatch";
        co_return;
    }
    engine::bundle::BundleCache* cache = ReadyCache();
    // The cache refuses bytes whose hash is not the one the manifest promised.
    if (!cache || !cache->store(m_BundleName, m_Hash, bytes)) {
        error = "the downloaded bundle does not match its hash";
        co_return;
    }
    ReportProgress(1.0f);
}

engine::Routine BundleDownloadPacket::Execute(Action done) {
    engine::Until cacheReady([] { return ReadyCache() != nullptr; });
    co_await cacheReady;
    std::string error;
    co_await Fetch(error);
    std::shared_ptr<engine::bundle::Bundle> bundle;
    // With auto release the bundle is not opened, and success is reported with a null pointer.
    if (error.empty() && !m_IsAutoRelease) {
        bundle = ReadyCache()->load(m_BundleName, m_Hash);
        if (!bundle)
            error = "the cached bundle does not open";
    }
    if (!error.empty()) {
        engine::logWarning("[BundleDownloadPacket] " + m_BundleName + " : " + error);
        Result result = m_Result;
        std::string name = m_BundleName;
        // The closure holds its own callback and name, so it still works after DisposePacket has
        // cleared m_Result. This path ends without done().
        PacketManager::Instance()->ResDownloadError([result, name] {
            if (result)
                result(true, name, std::string(), engine::bundle::Hash128{}, nullptr);
        });
        co_return;
    }
    // A local copy, because the callback may lead to DisposePacket, which would clear m_Result
    // during the call.
    if (Result result = m_Result)
        result(false, m_BundleName, m_Path, m_Hash, bundle);
    done();
}

void BundleDownloadPacket::DisposePacket() {
    BasedPacket::DisposePacket();
    m_Result = nullptr;
}

engine::Routine BundleLoadPacket::Execute(Action done) {
    engine::Until cacheReady([] { return ReadyCache() != nullptr; });
    co_await cacheReady;
    std::string error;
    std::shared_ptr<engine::bundle::Bundle> bundle = ReadyCache()->load(m_BundleName, m_Hash);
    // When the cache gives no bundle, it is fetched and opened once more; a second miss is an
    // error.
    if (!bundle) {
        co_await Fetch(error);
        if (error.empty())
            bundle = ReadyCache()->load(m_BundleName, m_Hash);
    }
    if (!bundle) {
        engine::logWarning("[BundleLoadPacket] " + m_BundleName + " : " +
                           (error.empty() ? std::string("the bundle does not open") : error));
        if (Result result = m_Result)
            result(true, m_BundleName, nullptr);
        done();
        co_return;
    }
    // The result then carries a null bundle, which ReqBundleLoad takes for an error, so
    // MakeLoadPacket keeps this flag off.
    if (m_IsAutoRelease) {
        bundle->unload();
        bundle.reset();
    }
    ReportProgress(1.0f);
    if (Result result = m_Result)
        result(false, m_BundleName, bundle);
    done();
}

void BundleLoadPacket::DisposePacket() {
    BasedPacket::DisposePacket();
    m_Result = nullptr;
}
