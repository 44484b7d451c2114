/*
 * Gathers compile-time constants in a struct without state or functions: integer codes first, then
 * the paths of UI templates. The numbers and paths refer to tables and templates kept elsewhere,
 * so a constant and the data it points to have to change together. As static constexpr members
 * they are implicitly inline in C++17 and need neither a definition in a source file nor a
 * Constants object.
 */
#pragma once
// Well-known keys: item codes, VALUE table keys, the client version and every template path.

struct Constants {
    // Item codes.
    static constexpr int kITEM_STONE_1 = 196;
    // The four stone codes are consecutive, 196 to 199, and kITEM_CASH follows directly at 200, so
    // a fifth stone could not simply continue the run.
    static constexpr int kITEM_STONE_2 = 197;
    static constexpr int kITEM_STONE_3 = 198;
    static constexpr int kITEM_STONE_4 = 199;
    static constexpr int kITEM_CASH = 200;
    static constexpr int kITEM_HINT = 201;
    static constexpr int kITEM_TICKET = 211;
    // Zero is a real code here and also the value of a zero-initialized int, so 0 cannot double as
    // "no item" wherever this code may occur.
    static constexpr int kITEM_DEFAULT_COSTUME = 0;
    // Named as a shop index although it stands among the item codes; 202 also falls between
    // kITEM_HINT (201) and kITEM_TICKET (211), so the number alone does not show which kind it is.
    static constexpr int kSHOP_INDEX_AD_REMOVE = 202;
    // Has the same number as VNStoryPath::kREVIEW_VERSION, but the two are independent: IsReview()
    // compares with that constant, and raising this one does not move it.
    static constexpr int kVERSION = 8;

    // Keys of the VALUE table (some are read only by the server).
    static constexpr int kVALUE_DAILY_SHOP_AD_REWARD = 30000;
    // The number is what to look up, not the setting itself: used directly as a delay it would
    // mean 30001 units.
    static constexpr int kVALUE_DAILY_SHOP_AD_DELAY = 30001;
    static constexpr int kVALUE_DAILY_MAX_SHOP_AD = 30002;
    // The keys are not contiguous: 30003 and 30004 have no constant here. A gap does not show that
    // a key is free, so check the VALUE table before taking a number for a new constant.
    static constexpr int kVALUE_MISSION_NEED_TIME = 30005;
    static constexpr int kVALUE_MISSION_CHANGE_PRICE = 30006;
    static constexpr int kVALUE_MISSION_CHANGE_AD_COOLDOWN = 30007;
    // Its counterpart for cash is 30011, three keys further on, so one cannot be reached from the
    // other by adding 1.
    static constexpr int kVALUE_MISSION_REDUCTION_DT_FOR_AD = 30008;
    static constexpr int kVALUE_MISSION_REDUCTION_AD_COOLDOWN = 30009;
    static constexpr int kVALUE_MISSION_REDUCTION_PRICE = 30010;
    static constexpr int kVALUE_MISSION_REDUCTION_DT_FOR_CASH = 30011;
    static constexpr int kVALUE_SHARE_CLOTHES_REWARD = 30013;
    static constexpr int kVALUE_SHARE_ILLUST_REWARD = 30014;
    static constexpr int kVALUE_REVIEW_EPISODE_INDEX = 30015;
    static constexpr int kVALUE_START_AD_IS_EPISODE_INDEX = 30017;
    static constexpr int kVALUE_SHOP_SELL_CLOTHES = 30020;
    static constexpr int kVALUE_MAIN_EPISODE_REWARD = 30027;
    // The two favor sizes take 30028 and 30029, and 30030 already belongs to the puzzle exchange;
    // another size would need a key outside this run.
    static constexpr int kVALUE_FAVOR_SMALL = 30028;
    static constexpr int kVALUE_FAVOR_MIDDLE = 30029;
    static constexpr int kVALUE_EXCHANGE_PUZZLE_NEED_PIECE = 30030;
    static constexpr int kVALUE_EXCHANGE_PUZZLE_REWARD = 30031;
    // The plain reward is 30027, twelve keys lower. That distance is no rule for other pairs, so
    // name both keys instead of computing one.
    static constexpr int kVALUE_MAIN_EPISODE_REWARD_AD = 30039;
    static constexpr int kVALUE_NOTICE_REPEAT_MIN_INTERVAL = 30040;

    // Template paths: the UI template root, then group/name.
    static constexpr const char* kPATH_UI_ROOT = "UI/";
    // Attendance
    static constexpr const char* kPATH_UI_ATTENDANCE = "UI/Attendance/UIAttendance";
    // Bundle
    static constexpr const char* kPATH_UI_BUNDLE = "UI/Bundle/UIBundle";
    // Common
    static constexpr const char* kPATH_UI_ASSET_DIRECTION = "UI/Common/UIAssetDirection";
    // The paths already contain kPATH_UI_ROOT. Putting the root in front again would give
    // "UI/UI/Common/UIFade".
    static constexpr const char* kPATH_UI_FADE = "UI/Common/UIFade";
    static constexpr const char* kPATH_UI_FAVOR_EFFECT = "UI/Common/UIFavorEffect";
    // These are plain char pointers: == between two of them compares addresses, so compare the
    // text through std::string_view or strcmp.
    static constexpr const char* kPATH_UI_ITEM_POPUP = "UI/Common/UIItemPopup";
    static constexpr const char* kPATH_UI_NETWORK_PROGRESS = "UI/Common/UINetworkProgress";
    static constexpr const char* kPATH_UI_TOAST = "UI/Common/UIToast";
    static constexpr const char* kPATH_UI_TOPBAR = "UI/Common/UITopbar";
    static constexpr const char* kPATH_UI_TOUCH_EFFECT = "UI/Common/UITouchEffect";
    static constexpr const char* kPATH_UI_TOUCH_IGNORE = "UI/Common/UITouchIgnore";
    // Spelled "PopUp" with a capital U, as in UIPopUpButton, while the other popup paths use
    // "Popup". The spelling matters wherever the lookup is case-sensitive.
    static constexpr const char* kPATH_UI_CURRENCY_SALE_POP_UP = "UI/Common/UICurrencySalePopUp";
    // The slot is in Common but kPATH_UI_AGE_POPUP is in Popup, and the free charging pair is
    // split the same way. The group cannot be worked out from the constant's name.
    static constexpr const char* kPATH_UI_AGE_SLOT = "UI/Common/UIAgeSlot";
    static constexpr const char* kPATH_UI_FREE_CHARGING_SLOT = "UI/Common/UIFreeChargingSlot";
    // Diary
    static constexpr const char* kPATH_UI_DIARY = "UI/Diary/UIDiary";
    static constexpr const char* kPATH_UI_DIARY_ILLUST = "UI/Diary/UIDiaryIllust";
    static constexpr const char* kPATH_UI_DIARY_MEMORY_BUTTON = "UI/Diary/UIDiaryMemoryButton";
    static constexpr const char* kPATH_UI_DIARY_TAB = "UI/Diary/UIDiaryTab";
    // Belongs to the Diary group although neither the constant nor the template name says so.
    static constexpr const char* kPATH_UI_PUZZLE_SLOT = "UI/Diary/UIPuzzleSlot";
    static constexpr const char* kPATH_UI_DIARY_ENTER_MEMORY = "UI/Diary/UIDiaryEnterMemory";
    // Ending
    static constexpr const char* kPATH_UI_ENDING = "UI/Ending/UIEnding";
    // One of three similar names: UIDiaryIllust in Diary, UIEndingIllust here and UIIllust in
    // Story are separate templates.
    static constexpr const char* kPATH_UI_ENDING_ILLUST = "UI/Ending/UIEndingIllust";
    // Lobby
    static constexpr const char* kPATH_UI_LOBBY = "UI/Lobby/UILobby";
    // Not the same template as kPATH_UI_CHARACTER, which is in the Story group, or
    // kPATH_UI_CHARACTER_POPUP in Popup.
    static constexpr const char* kPATH_UI_LOBBY_CHARACTER = "UI/Lobby/UILobbyCharacter";
    static constexpr const char* kPATH_UI_LOBBY_NAV = "UI/Lobby/UILobbyNav";
    // Episode
    static constexpr const char* kPATH_UI_EPISODE = "UI/Episode/UIEpisode";
    // kPATH_UI_SPECIAL_SELECTOR shares the word but is in the Room group.
    static constexpr const char* kPATH_UI_SPECIAL = "UI/Episode/UISpecial";
    // Stored under Episode, not under Story as the name suggests.
    static constexpr const char* kPATH_UI_STORY_PROGRESS = "UI/Episode/UIStoryProgress";
    static constexpr const char* kPATH_UI_STORY_PROGRESS_SPOT = "UI/Episode/UIStoryProgressSpot";
    // Mail
    static constexpr const char* kPATH_UI_MAIL = "UI/Mail/UIMail";
    // Popups that belong to one screen can stay in that screen's group: the mail popups are here,
    // the language popup is in Setting and the wardrobe popup in Wardrobe.
    static constexpr const char* kPATH_UI_MAIL_POPUP = "UI/Mail/UIMailPopup";
    static constexpr const char* kPATH_UI_MAIL_REWARD_SLOT = "UI/Mail/UIMailRewardSlot";
    static constexpr const char* kPATH_UI_MAIL_SLOT = "UI/Mail/UIMailSlot";
    static constexpr const char* kPATH_UI_MAIL_SELECT_POPUP = "UI/Mail/UIMailSelectPopup";
    // Mission
    static constexpr const char* kPATH_UI_MISSION = "UI/Mission/UIMission";
    static constexpr const char* kPATH_UI_MISSION_CHANGE = "UI/Mission/UIMissionChange";
    // Popup
    static constexpr const char* kPATH_UI_POPUP = "UI/Popup/UIPopup";
    static constexpr const char* kPATH_UI_POP_UP_BUTTON = "UI/Popup/UIPopUpButton";
    static constexpr const char* kPATH_UI_CHARACTER_POPUP = "UI/Popup/UICharacterPopup";
    static constexpr const char* kPATH_UI_CUSTOM_BUTTON = "UI/Popup/UICustomButton";
    static constexpr const char* kPATH_UI_EPISODE_REWARD_POPUP = "UI/Popup/UIEpisodeRewardPopup";
    static constexpr const char* kPATH_UI_EPISODE_CHANGE_POPUP = "UI/Popup/UIEpisodeChangePopup";
    static constexpr const char* kPATH_UI_INPUT_NAME = "UI/Popup/UIInputName";
    // The reverse case: a story popup kept in the Popup group, not in Story.
    static constexpr const char* kPATH_UI_STORY_OBJECT_POPUP = "UI/Popup/UIStoryObjectPopup";
    static constexpr const char* kPATH_UI_STONE_POPUP = "UI/Popup/UIStonePopup";
    // This path is also the beginning of the next two, so a prefix test would match all three;
    // compare whole strings.
    static constexpr const char* kPATH_UI_VIEW_CHANCE = "UI/Popup/UIViewChance";
    static constexpr const char* kPATH_UI_VIEW_CHANCE_TITLE = "UI/Popup/UIViewChanceTitle";
    static constexpr const char* kPATH_UI_VIEW_CHANCE_ELEMENT_SLOT = "UI/Popup/UIViewChanceElementSlot";
    static constexpr const char* kPATH_UI_PRIVACY_POPUP = "UI/Popup/UIPrivacyPopup";
    static constexpr const char* kPATH_UI_FREE_CHARGING_POPUP = "UI/Popup/UIFreeChargingPopup";
    static constexpr const char* kPATH_UI_AGE_POPUP = "UI/Popup/UIAgePopup";
    // A template of its own beside UIPrivacyPopup and UIAgePopup, so a change to either of those
    // paths does not affect it.
    static constexpr const char* kPATH_UI_PRIVACY_AGE_AGREE_POPUP = "UI/Popup/UIPrivacyAgeAgreePopup";
    // Room
    static constexpr const char* kPATH_UI_GIFT_SLOT = "UI/Room/UIGiftSlot";
    static constexpr const char* kPATH_UI_ROOM = "UI/Room/UIRoom";
    static constexpr const char* kPATH_UI_ROOM_INFO = "UI/Room/UIRoomInfo";
    static constexpr const char* kPATH_UI_ROOM_SLOT = "UI/Room/UIRoomSlot";
    static constexpr const char* kPATH_UI_SPECIAL_SELECTOR = "UI/Room/UISpecialSelector";
    // Setting
    static constexpr const char* kPATH_UI_SETTING = "UI/Setting/UISetting";
    static constexpr const char* kPATH_UI_ACCOUNT_LINK = "UI/Setting/UIAccountLink";
    static constexpr const char* kPATH_UI_LANGUAGE_POPUP = "UI/Setting/UILanguagePopup";
    static constexpr const char* kPATH_UI_LANGUAGE_SLOT = "UI/Setting/UILanguageSlot";
    static constexpr const char* kPATH_UI_RESTORE_ACCOUNT = "UI/Setting/UIRestoreAccount";
    // Shop
    static constexpr const char* kPATH_UI_SHOP = "UI/Shop/UIShop";
    static constexpr const char* kPATH_UI_SHOP_CURRENCY_SLOT = "UI/Shop/UIShopCurrencySlot";
    static constexpr const char* kPATH_UI_SHOP_PACKAGE_SLOT = "UI/Shop/UIShopPackageSlot";
    static constexpr const char* kPATH_UI_SHOP_STONE_SLOT = "UI/Shop/UIShopStoneSlot";
    // Story
    static constexpr const char* kPATH_UI_DEBUG = "UI/Story/UIDebug";
    static constexpr const char* kPATH_UI_ILLUST = "UI/Story/UIIllust";
    static constexpr const char* kPATH_UI_ILLUST_SLOT = "UI/Story/UIIllustSlot";
    static constexpr const char* kPATH_UI_LOG = "UI/Story/UILog";
    static constexpr const char* kPATH_UI_LOG_SLOT = "UI/Story/UILogSlot";
    static constexpr const char* kPATH_UI_BACKGROUND = "UI/Story/UIBackground";
    static constexpr const char* kPATH_UI_CHARACTER = "UI/Story/UICharacter";
    static constexpr const char* kPATH_UI_SCREEN_EFFECT = "UI/Story/UIScreenEffect";
    static constexpr const char* kPATH_UI_SCRIPT = "UI/Story/UIScript";
    static constexpr const char* kPATH_UI_SELECT = "UI/Story/UISelect";
    static constexpr const char* kPATH_UI_SELECT_TIMER = "UI/Story/UISelectTimer";
    static constexpr const char* kPATH_UI_STORY_OPTION = "UI/Story/UIStoryOption";
    static constexpr const char* kPATH_UI_STORY_LOGO = "UI/Story/UIStoryLogo";
    // Notice
    static constexpr const char* kPATH_UI_NOTICE = "UI/Notice/UINotice";
    // Title
    static constexpr const char* kPATH_UI_TITLE = "UI/Title/UITitle";
    static constexpr const char* kPATH_UI_TITLE_LOGO = "UI/Title/UITitleLogo";
    // Wardrobe
    static constexpr const char* kPATH_UI_WARDROBE = "UI/Wardrobe/UIWardrobe";
    static constexpr const char* kPATH_UI_WARDROBE_TAB = "UI/Wardrobe/UIWardrobeTab";
    static constexpr const char* kPATH_UI_WARDROBE_POPUP = "UI/Wardrobe/UIWardrobePopup";
    static constexpr const char* kPATH_UI_WARDROBE_SLOT = "UI/Wardrobe/UIWardrobeSlot";
    // Tutorial
    static constexpr const char* kPATH_UI_TUTORIAL = "UI/Tutorial/UITutorial";
};
