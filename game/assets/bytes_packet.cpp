/*
 * Runs one queued web request as a coroutine: builds it from the form, the JSON body or the bare
 * path, polls it once per frame while reporting progress, passes the outcome to m_Result, then
 * calls `done` so the queue can move on.
 */
#include "game/assets/bytes_packet.h"

#include "engine/net/web_client.h"
#include "game/assets/asset_environment.h"

engine::Routine BytesPacket::Execute(Action done) {
    engine::net::WebRequest request;
    // A non-empty form wins over a JSON body.
    if (!m_Form.empty())
        request = engine::net::WebRequest::postForm(m_Path, m_Form);
    else if (!m_HasBody)
        request = engine::net::WebRequest::get(m_Path);
    else
        request =
            engine::net::WebRequest::postJson(m_Path, m_Body).header("Content-Type", "application/json");
    const auto& limits = AssetEnvironment::GetLimits();
    request.maxBodyBytes(m_MaxBytes ? m_MaxBytes : limits.m_MaxBytesPacket)
        .lowSpeedLimit(limits.m_LowSpeedBytesPerSecond, limits.m_LowSpeedSeconds);

    engine::net::WebRequestHandle handle = AssetEnvironment::Web()->send(std::move(request));
    while (!handle.isDone()) {
        ReportProgress(handle.progress());
        co_await engine::NextFrame{};
    }
    ReportProgress(1.0f);
    // A local copy, because the callback may abort the queue, and DisposePacket() then clears
    // m_Result while it runs.
    auto result = m_Result;
    const engine::net::WebResponse& response = handle.response();
    if (result) {
        if (!response.ok())
            result(response.m_Error, std::string());
        else
            result(std::string(), response.m_Body);
    }
    done();
}

void BytesPacket::DisposePacket() {
    BasedPacket::DisposePacket();
    m_Result = nullptr;
}
