/*
 * Routes an offerwall kind to the manager of its provider and filters the configured walls by
 * language. Settings are read once by Initialization and kept, and the real work of showing a wall
 * and collecting its reward lies in OfferwallSdkManager.
 */
#include "game/shop/offerwall_manager.h"

#include "game/shop/offerwall_sdk_manager.h"
#include "game/tables/localization_settings.h"

engine::Event<int> OfferwallManager::OnTouchOfferwallEvent;

void OfferwallManager::Initialization() {
    if (!m_IsSettingLoaded) {
        m_Setting = OfferwallSetting::Load();
        m_IsSettingLoaded = true;
    }
    for (kFLAG_OFFERWALL flag : OfferwallSettingData::kALL_FLAGS) {
        if (flag == kFLAG_OFFERWALL::OFFERWALL_SDK) {
            // The check makes repeated calls harmless, so a second sign-in does not connect a
            // running wall again.
            if (OfferwallSdkManager* wall = OfferwallSdkManager::Instance(); wall && !wall->IsInitialized())
                wall->initialization();
        }
    }
}

void OfferwallManager::ShowOfferwall(int kind, std::function<void(int)> callback) {
    OnTouchOfferwallEvent.raise(kind);
    // The cast accepts any number; one that matches no case leaves the switch and reaches the
    // answer of 0 below.
    switch (static_cast<kFLAG_OFFERWALL>(kind)) {
        case kFLAG_OFFERWALL::OFFERWALL_SDK:
            if (OfferwallSdkManager* wall = OfferwallSdkManager::Instance())
                wall->ShowOfferwall(std::move(callback));
            return;
        case kFLAG_OFFERWALL::MOOR_OFFER:
        case kFLAG_OFFERWALL::PROVIDER_4:
        case kFLAG_OFFERWALL::PROVIDER_8:
            return;  // walls of other providers: not part of this game
    }
    if (callback)
        callback(0);
}

std::vector<int> OfferwallManager::GetOfferwallList() const {
    // Before Initialization the settings are loaded for this call only, since a const method
    // cannot store them.
    const OfferwallSetting setting = m_IsSettingLoaded ? m_Setting : OfferwallSetting::Load();
    const bool korean = LocalizationSettings::Instance()->GetCurrentLanguage() == "Korean";
    return GetOfferwallList(setting, korean);
}

std::vector<int> OfferwallManager::GetOfferwallList(const OfferwallSetting& setting, bool isKorean) {
    std::vector<int> list;
    // An entry with KOREAN set and ETC clear is listed for Korean players only.
    for (const OfferwallSettingData& data : setting.m_ListOfOfferwallSettingData)
        if (isKorean ? data.KOREAN : data.ETC)
            list.push_back(data.TYPE);
    return list;
}

void OfferwallManager::DisposeObject() {
    // Asks first, so that shutting down does not call Instance() when no wall manager exists.
    if (OfferwallSdkManager::HasInstance())
        OfferwallSdkManager::Instance()->DisposeObject();
    SingletonGameObject<OfferwallManager>::DisposeObject();
}
