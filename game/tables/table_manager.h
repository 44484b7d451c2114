#pragma once
// The game's static tables from the Scripts bundle and their read-only lookups. Lists are replaced as a
// whole on every load; a missing or broken table is an empty list and every lookup on it finds nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/singleton_object.h"
#include "game/tables/table_records.h"

class TableManager : public SingletonObject<TableManager> {
public:
    static constexpr const char* kPATH_RANDOMITEM = "Scripts/RANDOMITEM";
    static constexpr const char* kPATH_CHARACTER = "Scripts/CHARACTER";
    static constexpr const char* kPATH_MISSION = "Scripts/MISSION";
    static constexpr const char* kPATH_VALUE = "Scripts/VALUE";
    static constexpr const char* kPATH_ITEM = "Scripts/ITEM";
    static constexpr const char* kPATH_SHOP = "Scripts/SHOP";
    static constexpr const char* kPATH_TUTORIAL = "Scripts/TUTORIAL";
    static constexpr const char* kPATH_CURRENCYSALE = "Scripts/CURRENCYSALE";
    static constexpr const char* kPATH_DIRECTION_SEQ = "Scripts/DIRECTION_SEQ";
    static constexpr const char* kPATH_COSTUME = "Scripts/COSTUME";
    static constexpr const char* kPATH_LOBBY_CHARACTER = "Scripts/LOBBY_CHARACTER";
    static constexpr const char* kPATH_ATTENDANCE = "Scripts/ATTENDANCE";
    static constexpr const char* kPATH_SELECTITEM = "Scripts/SELECTITEM";

    // The current server time in epoch milliseconds; the server protocol installs its clock.
    using Clock = std::function<int64_t()>;
    static void SetClock(Clock clock);

    void LoadDefaultBundles();

    int GetValue(int index) const;
    const ItemData* GetItemData(int itemcode) const;
    ItemData::kTYPE GetItemType(int itemCode) const;
    std::vector<ItemData> GetItemDatas(ItemData::kTYPE type) const;
    const std::vector<ItemData>& GetAllItemDatas() const { return m_ListOfItemData; }
    const CharacterData* GetCharacterData(int characterIndex) const;
    // Every character except the player (1) and character 6.
    std::vector<CharacterData> GetCharacterDatas() const;
    const std::vector<CharacterData>& GetAllCharacterDatas() const { return m_ListOfCharacterData; }
    int GetMaxFavor(int characterIndex) const;
    std::string GetIllustFileName(int directionIndex) const;
    const MissionData* GetMissionData(int index) const;
    const std::vector<MissionData>& GetMissionDatas() const { return m_ListOfMissionData; }
    // A uniformly drawn mission index other than `excludeIndex`; 0 when there is none.
    int PickMission(int excludeIndex) const;
    bool IsRandomItem(int index) const;
    const std::vector<ItemProbData>* GetRandomItemRewards(int index) const;
    const ShopData* GetShopData(int index) const;
    std::vector<ShopData> GetShopDatas(ShopData::kTYPE type) const;
    // The tab's entries by ascending SORT_ORDER.
    std::vector<ShopData> GetShopDatas(ShopData::kTAB tab) const;
    const std::vector<ShopData>& GetShopDatas() const { return m_ListOfShopData; }
    const std::vector<TutorialData>& GetTutorialDatas() const { return m_ListOfTutorialData; }
    const std::vector<CurrencySaleData>& GetCurrencySaleData() const { return m_ListOfCurrencySaleData; }
    std::vector<CurrencySaleData> GetCurrencySaleData(std::string_view typeName) const;
    // Start and end both inclusive, against the current server time.
    bool IsOfferwallEvent(const CurrencySaleData& data) const;
    bool IsOfferwallEvent(kOFFERWALL_TYPE type) const;
    bool IsOfferwallEvent() const;
    const std::vector<DirectionData>& GetDirectionData() const { return m_ListOfDirectionData; }
    const std::vector<CostumeData>& GetCostumeData() const { return m_ListOfCostumeData; }
    const std::vector<LobbyCharData>& GetLobbyCharacterData() const { return m_ListOfLobbyCharData; }
    std::vector<LobbyCharData> GetLobbyCharacterData(int charCode) const;

private:
    std::vector<RandomItemData> m_ListOfRandomItemData;
    std::vector<CharacterData> m_ListOfCharacterData;
    std::vector<MissionData> m_ListOfMissionData;
    std::vector<ValueData> m_ListOfValueData;
    std::vector<ItemData> m_ListOfItemData;
    std::vector<ShopData> m_ListOfShopData;
    std::vector<TutorialData> m_ListOfTutorialData;
    std::vector<CurrencySaleData> m_ListOfCurrencySaleData;
    std::vector<DirectionData> m_ListOfDirectionData;
    std::vector<CostumeData> m_ListOfCostumeData;
    std::vector<LobbyCharData> m_ListOfLobbyCharData;
};
