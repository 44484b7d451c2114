/*
 * Feeds the frame loop one batch of scripted events per poll, while openUrl and pollEvents share a
 * countdown that plays out leaving for a browser and coming back.
 */
#include "engine/app/headless_platform.h"

#include "engine/core/log.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(HeadlessSettings settings) : m_Settings(std::move(settings)) {}

void HeadlessPlatform::pollEvents(PlatformEvents& out) {
    ++m_Polls;
    out.m_Input = m_Input.takeFrame();
    if (m_Away && --m_FramesUntilReturn <= 0) {
        m_Away = false;
        m_FocusChanges.push_back(true);
    }
    out.m_FocusChanges.insert(out.m_FocusChanges.end(), m_FocusChanges.begin(), m_FocusChanges.end());
    m_FocusChanges.clear();
    // The countdown starts only after the poll that hands out the focus loss. With 3 frames away,
    // poll n reports false, polls n+1 and n+2 report no change, and poll n+3 reports true.
    if (m_LeavingForUrl) {
        m_LeavingForUrl = false;
        m_Away = true;
    }
    out.m_QuitRequested = m_QuitRequested;
}

DeviceInfo HeadlessPlatform::deviceInfo() const {
    return {m_Settings.m_Model,          m_Settings.m_PlatformName, m_Settings.m_AppVersion,
            m_Settings.m_SystemLanguage, m_Settings.m_CultureName,  m_Settings.m_UtcOffsetMinutes};
}

bool HeadlessPlatform::openUrl(const std::string& url) {
    if (url.empty()) {
        logWarning("Open URL refused: the URL is empty");
        return false;
    }
    m_OpenedUrls.push_back(url);
    if (m_Settings.m_FramesAwayOnOpenUrl > 0) {
        m_FocusChanges.push_back(false);
        m_FramesUntilReturn = m_Settings.m_FramesAwayOnOpenUrl;
        m_LeavingForUrl = true;
    }
    return true;
}

}  // namespace engine
