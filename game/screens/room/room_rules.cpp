/*
 * Turns favor numbers, gift states and table rows into what the room screens show or do. It keeps
 * no state of its own; the gift story lookups read the tables and the player's cleared stories.
 * The gauges share FillOf, so a tile, an opened room and the favor effect scale favor alike.
 */
#include "game/screens/room/room_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/format.h"
#include "game/tables/table_manager.h"

namespace RoomRules {

namespace {
// The share is squeezed into the range above the minimum: 50 of 100 gives 0.05 + 0.95 * 0.5 =
// 0.525, which FavorLabel prints as 52%. No favor at all therefore prints 5%.
float FillOf(double part, double whole) {
    if (whole <= 0)
        return part > 0 ? 1.0f : kFILL_MIN_VALUE;
    const double share = std::clamp(part / whole, 0.0, 1.0);
    return static_cast<float>(kFILL_MIN_VALUE + (1.0 - kFILL_MIN_VALUE) * share);
}
}  // namespace

float FavorFill(int favor, int maxFavor) {
    return FillOf(std::min(favor, maxFavor), maxFavor);
}

std::string FavorLabel(float fill) {
    // A small epsilon keeps 0.05 + 0.95 from printing 99.
    return engine::format("{0}%", static_cast<int>(std::floor(fill * 100.0f + 1e-4f)));
}

bool IsMaxFavor(int favor, int maxFavor) {
    return favor >= maxFavor;
}

kGIFT_TOUCH GiftTouchOf(int heldQty, DataManager::kGIFT_STATE state) {
    // Tested before the state, so a gift that has run out is Lock whatever the state says.
    if (heldQty < 1)
        return kGIFT_TOUCH::Lock;
    switch (state) {
        case DataManager::kGIFT_STATE::InvalidItem:
            return kGIFT_TOUCH::Nothing;
        case DataManager::kGIFT_STATE::Duplicate:
            return kGIFT_TOUCH::ToastDuplicate;
        case DataManager::kGIFT_STATE::InvalidTarget:
            return kGIFT_TOUCH::ToastTarget;
        case DataManager::kGIFT_STATE::Usable:
            break;
    }
    return kGIFT_TOUCH::Send;
}

bool IsGiftDisabled(DataManager::kGIFT_STATE state) {
    return state == DataManager::kGIFT_STATE::InvalidItem || state == DataManager::kGIFT_STATE::InvalidTarget;
}

FavorEffect FavorEffectOf(int character, int favorBefore, int add, int maxFavor, int smallValue,
                          int middleValue) {
    FavorEffect effect;
    // With a small value of 10 and a middle value of 50, a gain of 30 is step 8, and the gauge
    // ends at 0.05 + 0.95 * 8 / 15, about 0.56.
    const int step = add <= smallValue ? 3 : add <= middleValue ? 8 : 15;
    effect.m_ParticleRate = step;
    if (character >= 2 && character <= 5) {
        effect.m_Start = FillOf(favorBefore, maxFavor);
        // The sum is made in double so that a large gain cannot overflow an int.
        effect.m_End = FillOf(static_cast<double>(favorBefore) + add, maxFavor);
    } else {
        effect.m_Start = kFILL_MIN_VALUE;
        effect.m_End = FillOf(step, 15);
    }
    return effect;
}

int TalkLineOf(const CharacterData& character, bool afterGift, int random) {
    std::vector<int> lines;
    for (const MapScriptData& row : character.MAP_SCRIPT)
        if ((afterGift ? row.GIFT : row.BASIC) != 0)
            lines.push_back(afterGift ? row.GIFT : row.BASIC);
    // The second call passes false, so the fallback runs at most once.
    if (lines.empty() && afterGift)
        return TalkLineOf(character, false, random);
    if (lines.empty())
        return 0;
    // With three lines, 7 picks index 1.
    return lines[static_cast<std::size_t>(std::abs(random)) % lines.size()];
}

std::string GiftSlotName(int itemCode, int charCode) {
    // The gift grid sorts by name, so the "C_" gifts come before the "P_" ones.
    return (charCode == 1 ? "C_" : "P_") + std::to_string(itemCode);
}

const DirectionData* GiftStoryOf(int itemCode) {
    for (const DirectionData& data : TableManager::Instance()->GetDirectionData())
        if (data.TYPE == DirectionData::kTYPE::Gift && data.PAY.NEED_INDEX == itemCode)
            return &data;
    return nullptr;
}

const DirectionData* GiftStoryToPlay(int itemCode) {
    const DirectionData* story = GiftStoryOf(itemCode);
    if (!story || DataManager::Instance().IsClearStory(story->INDEX))
        return nullptr;
    return story;
}

}  // namespace RoomRules
