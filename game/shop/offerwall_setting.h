#pragma once
// The offerwall's settings records of the package: which walls are offered in which languages, the wall's
// placement names, and the record of a cross-promotion banner.
#include <string>
#include <vector>

struct OfferwallSettingData {
    // Provider flags; only OFFERWALL_SDK has a wall in this game, the others are kept for other providers.
    enum class kFLAG_OFFERWALL { OFFERWALL_SDK = 1, MOOR_OFFER = 2, PROVIDER_4 = 4, PROVIDER_8 = 8 };
    static constexpr kFLAG_OFFERWALL kALL_FLAGS[] = {kFLAG_OFFERWALL::OFFERWALL_SDK,
                                                     kFLAG_OFFERWALL::MOOR_OFFER, kFLAG_OFFERWALL::PROVIDER_4,
                                                     kFLAG_OFFERWALL::PROVIDER_8};

    int TYPE = 0;
    bool KOREAN = false;  // offered while the language is Korean
    bool ETC = false;     // offered for the other languages
};

struct OfferwallSetting {
    std::vector<OfferwallSettingData> m_ListOfOfferwallSettingData;  // in display order
    int m_FlagOfOfferwall = 0;                                       // not read at run time

    // The package's "OfferwallSetting" record; a missing or malformed record (or entry) gives defaults, with
    // a log line.
    static OfferwallSetting Load();
};

struct OfferwallSdkSetting {
    std::string m_PlacementNameOfStandalone;
    std::string m_PlacementNameOfAndroid;  // the one in use
    std::string m_PlacementNameOfIOS;

    static OfferwallSdkSetting Load();
};

// One cross-promotion banner of the quit popup.
struct BaseAdData {
    std::string AOS_URL;
    std::string IOS_URL;
    std::string IMAGE_NAME;
    std::string BANNER_NAME;
    std::string BUNDLE_NAME;
    std::string AOS_SCHEME;
    std::string IOS_SCHEME;
    int ITEM_CODE = 0;
    int ITEM_QTY = 0;
};
