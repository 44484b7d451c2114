"""Settings records shipped in the application package (Settings/<Name>.json)."""

PREFIX = "Assets/Editor Default Resources/BundleResources/"
BUNDLE_TARGETS = ["Atlas", "Textures/BG", "Textures/Character", "Scripts", "Textures/LobbyCharacter",
                  "Textures/Mission", "Sounds/BGM", "Textures/TitleCharacter", "Sounds/SFX", "Textures/Share",
                  "Textures/Illust", "Textures/ScreenEffect"]
LOCAL = "http://127.0.0.1:8080/"

RECORDS = {
    "LocalizationSettings": {
        "m_List": [{"m_Language": "Korean", "m_IsDefault": False}, {"m_Language": "English", "m_IsDefault": True}],
        "m_UnknownLanguageList": []},
    "AssetBundleSetting": {
        "m_BundleType": 1, "m_SheetType": 0, "m_BundleResourcePath": PREFIX, "m_IsInit": False,
        "m_EditorBundleType": 1, "m_EditorSheetType": 0, "m_OutPutPath": "Assets/AssetBundles/",
        "BundleSettingData": [{"IS_ENABLE": True, "TARGET": t, "NAME_TYPE": 0} for t in BUNDLE_TARGETS]},
    "AdSetting": {
        "m_SdkKey": "0" * 86,
        "m_AOSBannerPlacement": "demo_banner", "m_AOSInterstitialPlacement": "demo_interstitial",
        "m_AOSRewardedVideoPlacement": "demo_rewarded",
        "m_IOSBannerPlacement": "demo_banner", "m_IOSInterstitialPlacement": "demo_interstitial",
        "m_IOSRewardedVideoPlacement": "demo_rewarded",
        "m_AOSAdNetworkAppId": "demo-app-id", "m_IOSAdNetworkAppId": "demo-app-id",
        "m_RevenuePerRewardedVideo": 0.0, "m_RevenuePerInterstitial": 0.0},
    "OfferwallSetting": {"m_ListOfOfferwallSettingData": [{"TYPE": 1, "KOREAN": True, "ETC": True}],
                         "m_FlagOfOfferwall": 1},
    "OfferwallSdkSetting": {"m_PlacementNameOfStandalone": "demo_offerwall",
                            "m_PlacementNameOfAndroid": "demo_offerwall", "m_PlacementNameOfIOS": "demo_offerwall"},
    "OptimizationSetting": {"m_List": [
        {"PATH": "Textures/Character", "TYPE": 3}, {"PATH": "Textures/BG", "TYPE": 1}, {"PATH": "Atlas", "TYPE": 4},
        {"PATH": "Sounds/BGM", "TYPE": 5}, {"PATH": "Sounds/SFX", "TYPE": 6}]},
    "AttributionSetting": {"m_AppToken": "", "m_IsSandboxMode": True, "m_LogLevel": "suppress"},
    "ServiceSetting": {
        "m_ContentServerBaseURL": LOCAL + "content/",
        "m_PrivacyPolicyBaseURL": LOCAL + "other/privacy",
        "m_DoNotSellBaseURL": LOCAL + "other/ccpa",
        "m_PrivacyPolicyKoreanURL": LOCAL + "other/privacy.php",
        "m_PrivacyPolicyEnglishURL": LOCAL + "other/privacy_eng.php",
        "m_OfferwallProviderName": "OFFERWALL_SDK",
        "m_FunctionServiceURL": "http://127.0.0.1:8081/",
        "m_AuthServiceURL": "http://127.0.0.1:8081/",
        "m_NotificationChannelId": "default",
        "m_NotificationChannelName": "Notifications",
        "m_NotificationChannelDescription": "Main notifications"},
}
