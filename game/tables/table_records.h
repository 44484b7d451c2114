/*
 * Plain value types that carry one table row each, with nested structs for the nested JSON objects
 * and arrays. STORY_RECORD names the fields for the JSON reader, so a new column needs both a
 * member and an entry in that list. Codes and indexes link rows across tables as bare integers,
 * and nothing here checks that the row they point to exists.
 */
#pragma once
// Rows of the game tables, read from JSON by field name (keys equal to the field names).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/json/record.h"
#include "game/frame/k_character.h"

// The values are set by hand and have a gap between 201 and 211, so they cannot be used as array
// positions or counted through.
enum class kITEM { Gem = 200, Hint = 201, Ticket = 211 };
STORY_ENUM_NAMES(kITEM, Gem, Hint, Ticket)

// Offer-wall kinds; sale rows name them in TYPE_NAME.
enum class kOFFERWALL_TYPE { OFFERWALL_SDK = 1, MOOR_OFFER = 2 };
// TableManager::IsOfferwallEvent compares these names with TYPE_NAME, so renaming an enumerator
// stops its sale rows from matching.
STORY_ENUM_NAMES(kOFFERWALL_TYPE, OFFERWALL_SDK, MOOR_OFFER)

struct ItemQtyData {
    int ITEM_CODE = 0;
    int QTY = 0;
    int64_t DT = 0;
    STORY_RECORD(ItemQtyData, ITEM_CODE, QTY, DT)
};

// One entry of a random item's REWARD_LIST. PROB is handed on as read; nothing here checks what
// the entries of a list add up to.
struct ItemProbData {
    int ITEM_CODE = 0;
    int QTY = 0;
    int PROB = 0;
    STORY_RECORD(ItemProbData, ITEM_CODE, QTY, PROB)
};

// INDEX is the key for GetRandomItemRewards; if it is repeated, only the first row is reached.
struct RandomItemData {
    int INDEX = 0;
    int DESC_STRING = 0;
    std::vector<ItemProbData> REWARD_LIST;
    STORY_RECORD(RandomItemData, INDEX, DESC_STRING, REWARD_LIST)
};

struct MapScriptData {
    int BASIC = 0;
    int GIFT = 0;
    STORY_RECORD(MapScriptData, BASIC, GIFT)
};

// Ties an image to a direction index. TableManager::GetIllustFileName searches these across all
// characters, so an index used twice gives the first image.
struct ReplayData {
    std::string IMAGE_NAME;
    int DIRECTION_INDEX = 0;
    STORY_RECORD(ReplayData, IMAGE_NAME, DIRECTION_INDEX)
};

struct CharacterData {
    int INDEX = 0;
    int MAX_FAVOR = 0;
    std::vector<MapScriptData> MAP_SCRIPT;
    int UNLOCK = 0;
    std::vector<ReplayData> REPLAY;
    STORY_RECORD(CharacterData, INDEX, MAX_FAVOR, MAP_SCRIPT, UNLOCK, REPLAY)
};

// Has the fields of ItemQtyData plus PROB but is a separate type, so passing one as the other
// needs a copy field by field.
struct MissionRewardData {
    int ITEM_CODE = 0;
    int QTY = 0;
    int64_t DT = 0;
    int PROB = 0;
    STORY_RECORD(MissionRewardData, ITEM_CODE, QTY, DT, PROB)
};

// INDEX should not be 0, because TableManager::PickMission returns 0 when there is no mission to
// pick.
struct MissionData {
    int INDEX = 0;
    int MISSION_STRING = 0;
    std::string IMAGE_NAME;
    std::vector<MissionRewardData> REWARD;
    STORY_RECORD(MissionData, INDEX, MISSION_STRING, IMAGE_NAME, REWARD)
};

struct ValueData {
    int INDEX = 0;
    int VALUE = 0;
    STORY_RECORD(ValueData, INDEX, VALUE)
};

// None is also what TableManager::GetItemType returns for an unknown item code, so it does not
// prove that the item exists.
struct ItemData {
    enum class kTYPE {
        None = 0,
        Goods = 1,
        Gift = 2,
        Object = 3,
        Clothes = 4,
        Puzzle = 5,
        Select = 6,
        Random = 7
    };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, None, Goods, Gift, Object, Clothes, Puzzle, Select, Random)

    kTYPE ITEM_TYPE = kTYPE::None;
    int ITEM_CODE = 0;
    int ITEM_DESC = 0;
    int CHAR_CODE = 0;
    int FAVOR = 0;
    STORY_RECORD(ItemData, ITEM_TYPE, ITEM_CODE, ITEM_DESC, CHAR_CODE, FAVOR)
};

// TAB and TYPE are independent groupings with different numbering: 2 is Currency as a tab but
// Limited as a type. Each has its own GetShopDatas overload, chosen by the enum passed in.
struct ShopData {
    enum class kTAB { None = 0, Package = 1, Currency = 2, Gift = 3, Costume = 4, StoneGem = 5 };
    STORY_ENUM_NAMES_IN_CLASS(kTAB, None, Package, Currency, Gift, Costume, StoneGem)
    enum class kTYPE { Goods = 0, Package = 1, Limited = 2, Object = 3, Clothes = 4 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, Goods, Package, Limited, Object, Clothes)

    int INDEX = 0;
    std::string LOG_NAME;
    int ITEM_DESC = 0;
    // The TableManager lookups do not filter on this, so code that lists products has to check it.
    bool ACTIVE = false;
    // There is no None here, so a row left at the default is found among the Goods.
    kTYPE TYPE = kTYPE::Goods;
    ItemQtyData PAYMENT;
    kTAB TAB = kTAB::None;
    // Orders the entries within a tab, lowest first; equal values keep their table order.
    int SORT_ORDER = 0;
    int IF_INDEX = 0;  // a product that must have been bought first; 0 = none
    int MAX_PURCHASE = 0;
    int DAILY_MAX_PURCHASE = 0;
    bool IS_LOCALIZATION = false;
    std::vector<ItemQtyData> REWARD;
    STORY_RECORD(ShopData, INDEX, LOG_NAME, ITEM_DESC, ACTIVE, TYPE, PAYMENT, TAB, SORT_ORDER, IF_INDEX,
                 MAX_PURCHASE, DAILY_MAX_PURCHASE, IS_LOCALIZATION, REWARD)
};

struct MouseData {
    enum class kDIRECTION { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };
    STORY_ENUM_NAMES_IN_CLASS(kDIRECTION, None, Top, Bottom, Left, Right)
    kDIRECTION DIRECTION = kDIRECTION::None;
    int X = 0;
    int Y = 0;
    STORY_RECORD(MouseData, DIRECTION, X, Y)
};

struct TalkBoxData {
    int X = 0;
    int Y = 0;
    STORY_RECORD(TalkBoxData, X, Y)
};

struct TargetPosData {
    int X = 0;
    int Y = 0;
    STORY_RECORD(TargetPosData, X, Y)
};

struct TutorialData {
    int TYPE = 0;
    int STRING_INDEX = 0;
    MouseData MOUSE;
    TalkBoxData TALK_BOX;
    TargetPosData TARGET_POS;
    bool IS_RATIO = false;
    STORY_RECORD(TutorialData, TYPE, STRING_INDEX, MOUSE, TALK_BOX, TARGET_POS, IS_RATIO)
};

struct PopUpScriptData {
    int TITLE = 0;
    int SUB = 0;
    STORY_RECORD(PopUpScriptData, TITLE, SUB)
};

// Start and end of a period in epoch milliseconds, both inclusive. The fields are 64 bits wide
// because a 32-bit signed count of milliseconds runs out after about 24.8 days. Left at 0 and 0,
// the period is long past and never counts as running.
struct UnixTimeData {
    int64_t STDT = 0;
    int64_t EDDT = 0;
    STORY_RECORD(UnixTimeData, STDT, EDDT)
};

// TYPE_NAME is kept as text, so a row with a name outside kOFFERWALL_TYPE can still be fetched
// with GetCurrencySaleData.
struct CurrencySaleData {
    std::string TYPE_NAME;
    PopUpScriptData POPUP_SCRIPT;
    UnixTimeData UNIXTIME;
    std::string IMAGE_NAME;
    STORY_RECORD(CurrencySaleData, TYPE_NAME, POPUP_SCRIPT, UNIXTIME, IMAGE_NAME)
};

struct CostumeData {
    int ITEM_CODE = 0;
    int CHAR_CODE = 0;
    bool BLINK = false;
    STORY_RECORD(CostumeData, ITEM_CODE, CHAR_CODE, BLINK)
};

// CHAR_CODE is not unique: a character can have several rows, and GetLobbyCharacterData returns
// all of them for a code.
struct LobbyCharData {
    int CHAR_CODE = 0;
    int TALK = 0;
    int FACE = 0;
    std::string GESTURE;
    bool BLINK = false;
    STORY_RECORD(LobbyCharData, CHAR_CODE, TALK, FACE, GESTURE, BLINK)
};

struct AttendanceData {
    int INDEX = 0;
    int CHARACTER_CODE = 0;
    int STRING_INDEX = 0;
    std::vector<ItemQtyData> REWARD;
    STORY_RECORD(AttendanceData, INDEX, CHARACTER_CODE, STRING_INDEX, REWARD)
};

// kTYPE has no enumerator for 0, so TYPE is given a named default instead of being zeroed.
struct SelectRewardData {
    enum class kTYPE { Favor = 1, Item = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, Favor, Item)
    int ITEM_CODE = 0;
    int QTY = 0;
    int64_t DT = 0;
    kTYPE TYPE = kTYPE::Item;
    STORY_RECORD(SelectRewardData, ITEM_CODE, QTY, DT, TYPE)
};

struct SelectItemData {
    int INDEX = 0;
    int SELECT_QTY = 0;
    int DESC_STRING = 0;
    std::vector<SelectRewardData> REWARD_LIST;
    STORY_RECORD(SelectItemData, INDEX, SELECT_QTY, DESC_STRING, REWARD_LIST)
};

// Direction sequence rows: one episode each.
struct SceneNumberData {
    int CURRENT = 0;
    int NEXT = 0;
    STORY_RECORD(SceneNumberData, CURRENT, NEXT)
};

struct PayData {
    int NEED_INDEX = 0;
    int NEED_QTY = 0;
    STORY_RECORD(PayData, NEED_INDEX, NEED_QTY)
};

// Unlike PayData it carries a NEED_TYPE, which tells what kind of thing NEED_INDEX refers to.
struct IfData {
    enum class kTYPE { None = 0, Favor = 1, Clothes = 2, Story = 3, Character = 4 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, None, Favor, Clothes, Story, Character)
    kTYPE NEED_TYPE = kTYPE::None;
    int NEED_INDEX = 0;
    int NEED_QTY = 0;
    STORY_RECORD(IfData, NEED_TYPE, NEED_INDEX, NEED_QTY)
};

struct DirectionData {
    enum class kTYPE {
        Prologue = 0,
        Main = 1,
        Critical = 2,
        Gift = 3,
        Ending = 4,
        Special = 5,
        Memory = 6,
        Hidden = 7
    };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, Prologue, Main, Critical, Gift, Ending, Special, Memory, Hidden)
    int INDEX = 0;
    int STRING_INDEX = 0;
    std::string DIRECTION_FILE;
    SceneNumberData SCENE_NUMBER;
    kTYPE TYPE = kTYPE::Prologue;
    PayData PAY;
    // A row can list several conditions but has just one PAY.
    std::vector<IfData> IF;
    int CHAPTER = 0;
    STORY_RECORD(DirectionData, INDEX, STRING_INDEX, DIRECTION_FILE, SCENE_NUMBER, TYPE, PAY, IF, CHAPTER)
};
