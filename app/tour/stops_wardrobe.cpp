// The wardrobe and the rooms panels. The wardrobe: a costume bought in its popup, worn (the lobby character
// wears it in the next look at the lobby), a spare one sold after its question. The rooms: a room opened, a
// gift given (favor up in the record and in the room's gauge, the favor effect shown), the gift's story
// played, and back to the lobby.
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/enum_names.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/room/room_rules.h"
#include "game/screens/room/ui_favor_effect.h"
#include "game/screens/room/ui_room.h"
#include "game/screens/room/ui_room_info.h"
#include "game/screens/wardrobe/ui_wardrobe.h"
#include "game/screens/wardrobe/ui_wardrobe_popup.h"
#include "game/screens/wardrobe/wardrobe_rules.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;
using kSTATE = UILobbyNav::kSTATE;

// Compares the navigation bar's state with the wanted panel. On a mismatch detail names the panel
// that is open instead; on a match detail is left untouched, so the caller writes its own text.
bool NavAt(kSTATE state, std::string& detail) {
    UILobbyNav* nav = Live<UILobbyNav>();
    if (!nav || nav->STATE() != state) {
        detail = nav ? "the panel is " + std::string(engine::enumName(nav->STATE())) : "no navigation bar";
        return false;
    }
    return true;
}

// The && stops at the first failure, so NavAt cannot overwrite detail when the lobby itself does
// not show.
bool AtLobby(TourContext&, std::string& detail) {
    return TourMoves::Shows("UILobby", detail) && NavAt(kSTATE::Lobby, detail);
}

int Qty(int code) {
    return DataManager::Instance().GetItemQty(code);
}

// Gives 0 when there is no user record, so 0 must not be taken for a worn costume; the stop that
// returns to the lobby tests for it separately.
int Worn() {
    const UserData* user = DataManager::Instance().GetUserData();
    return user ? user->CLOTHES_INDEX : 0;
}

// Searches the live panel on each call, so no slot pointer is kept from one stop to the next. Null
// means either that the panel is not there or that no slot carries the code.
UIWardrobeSlot* SlotOf(int code) {
    UIWardrobe* wardrobe = Live<UIWardrobe>();
    if (!wardrobe)
        return nullptr;
    for (UIWardrobeSlot* slot : wardrobe->m_ListSlot)
        if (slot->GetItemCode() == code)
            return slot;
    return nullptr;
}

// Finds the slot by item code, then presses it by object name. With below empty the name alone is
// used; for a slot named X and below "/Sell" the path becomes Column/List/Content/Grid/X/Sell, so
// below has to start with a slash.
bool PressSlot(int code, const std::string& below, std::string& detail) {
    UIWardrobeSlot* slot = SlotOf(code);
    if (!slot) {
        detail = "no slot for costume " + std::to_string(code);
        return false;
    }
    const std::string name = slot->gameObject().name();
    return TourMoves::Press(Live<UIWardrobe>(),
                            below.empty() ? name : "Column/List/Content/Grid/" + name + below, detail);
}

// Null counts as not shown. A missing mark object therefore fails a check that wants the mark
// visible, but passes one that wants it hidden.
bool Shown(engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// What the wardrobe stops share: the costume bought and worn, its price, and the spare sold.
struct Closet {
    // Chosen by the open stop's check; 0 means that no costume has been picked.
    int m_Bought = 0;
    int m_Price = 0;
    // Taken anew for each deal: by the popup's check for the purchase, and by the sell act for the
    // sale.
    int m_GemsBefore = 0;
    // Stays 0 until the sell stop's act finds a spare, and the sold stop is offered only when it
    // is not 0.
    int m_Spare = 0;
    int m_SpareBefore = 0;
};

// Builds the stop that goes from the lobby to a panel through the navigation bar. The check set
// here looks only at the bar's state; both callers replace it with one that also looks into the
// panel and picks what the later stops work on.
TourStop Open(kSTATE state, const char* button, const char* screen, const char* panelTemplate) {
    TourStop stop;
    stop.m_Screen = screen;
    stop.m_Action = std::string("press ") + button;
    stop.m_Templates = {panelTemplate};
    stop.m_Ready = AtLobby;
    // The lambda keeps the pointer and not the text, so button must outlive the stop. The callers
    // pass string literals, which do.
    stop.m_Act = [button](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), button, detail);
    };
    stop.m_Check = [state](TourContext&, std::string& detail) { return NavAt(state, detail); };
    return stop;
}

// The stops form a chain over one Closet: open picks a costume, popup records its price and the
// balance, buy and wear compare against those, and sell prepares the figures for sold. A stop
// moved ahead of the one that fills its values would work with zeros.
std::vector<TourStop> Wardrobe() {
    auto closet = std::make_shared<Closet>();
    std::vector<TourStop> stops;

    TourStop open = Open(kSTATE::Wardrobe, "Wardrobe", "UIWardrobe", Constants::kPATH_UI_WARDROBE);
    open.m_Check = [closet](TourContext&, std::string& detail) {
        UIWardrobe* wardrobe = Live<UIWardrobe>();
        if (!NavAt(kSTATE::Wardrobe, detail) || !wardrobe || !wardrobe->CacheGameObject().activeSelf())
            return false;
        // Compares counts, not codes: the grid must hold as many slots as the rules list for the
        // selected character. With 8 costumes listed and 5 slots built, the check stays false and
        // detail reads "5 of 8".
        const std::vector<int> listed = WardrobeRules::CostumesOf(wardrobe->SelectedCharacter());
        if (wardrobe->m_ListSlot.size() != listed.size() || listed.empty()) {
            detail = "the grid shows " + std::to_string(wardrobe->m_ListSlot.size()) + " of " +
                     std::to_string(listed.size()) + " costumes";
            return false;
        }
        // Cleared first because the check can run more than once. The loop then keeps the first
        // costume with quantity 0: for codes 11, 12 and 13 held 1, 0 and 0 times it settles on 12,
        // as the second test blocks later ones.
        closet->m_Bought = 0;
        for (int code : listed)
            if (Qty(code) == 0 && !closet->m_Bought)
                closet->m_Bought = code;
        if (!closet->m_Bought) {
            detail = "every costume of the tab is owned already";
            return false;
        }
        detail = std::to_string(listed.size()) + " costumes of character " +
                 std::to_string(wardrobe->SelectedCharacter());
        return true;
    };
    stops.push_back(std::move(open));

    TourStop popup;
    popup.m_Screen = "UIWardrobePopup";
    popup.m_Action = "touch a costume not owned";
    popup.m_Templates = {Constants::kPATH_UI_WARDROBE_POPUP};
    popup.m_Act = [closet](TourContext&, std::string& detail) {
        return PressSlot(closet->m_Bought, "", detail);
    };
    popup.m_Check = [closet](TourContext&, std::string& detail) {
        UIWardrobePopup* shown = Live<UIWardrobePopup>();
        // The popup must belong to the chosen costume and already have its name filled in before
        // price and balance are read from it.
        if (!shown || shown->m_ShopData.INDEX != closet->m_Bought || !shown->m_LabelOfName ||
            shown->m_LabelOfName->text().empty()) {
            detail = "no purchase popup for costume " + std::to_string(closet->m_Bought);
            return false;
        }
        closet->m_Price = shown->m_ShopData.PAYMENT.QTY;
        // Read while the popup is still open, before BuyButton is pressed; a later reading could
        // already include the charge and the buy stop would have nothing to compare.
        closet->m_GemsBefore = Qty(shown->m_ShopData.PAYMENT.ITEM_CODE);
        detail = "\"" + shown->m_LabelOfName->text() + "\" for " + std::to_string(closet->m_Price);
        return true;
    };
    stops.push_back(std::move(popup));

    TourStop buy;
    buy.m_Screen = "UIWardrobePopup (bought)";
    buy.m_Action = "press BuyButton";
    buy.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIWardrobePopup>(), "BuyButton", detail);
    };
    buy.m_Check = [closet](TourContext&, std::string& detail) {
        UIWardrobeSlot* slot = SlotOf(closet->m_Bought);
        // Needs the popup closed, the quantity at exactly 1 and the owned mark visible. Exactly 1
        // is right because the open stop chose a costume held 0 times.
        if (Live<UIWardrobePopup>() || Qty(closet->m_Bought) != 1 || !slot || !Shown(slot->m_RootOfOwned)) {
            detail = "the costume is not owned yet";
            return false;
        }
        // The charge must match to the unit: with 500 before and a price of 120, only 380 passes.
        if (Qty(Constants::kITEM_CASH) != closet->m_GemsBefore - closet->m_Price) {
            detail = "the price was not charged";
            return false;
        }
        detail = "owned, " + std::to_string(closet->m_Price) + " gems charged, the slot shows it owned";
        return true;
    };
    stops.push_back(std::move(buy));

    TourStop wear;
    wear.m_Screen = "UIWardrobeSlot (worn)";
    wear.m_Action = "touch the bought costume";
    // The same touch opened the purchase popup earlier; now that the costume is held, the check
    // expects it to be worn instead.
    wear.m_Act = [closet](TourContext&, std::string& detail) {
        return PressSlot(closet->m_Bought, "", detail);
    };
    wear.m_Check = [closet](TourContext&, std::string& detail) {
        UIWardrobeSlot* slot = SlotOf(closet->m_Bought);
        UILobby* lobby = Live<UILobby>();
        // The worn and owned marks exclude each other: on the worn costume the first must show and
        // the second must be hidden, although the costume is still held.
        if (Worn() != closet->m_Bought || !slot || !Shown(slot->m_RootOfWorn) || Shown(slot->m_RootOfOwned)) {
            detail = "the record wears " + std::to_string(Worn());
            return false;
        }
        // Tested after the record, so detail tells a record that has not changed from a lobby
        // character that has not changed clothes yet.
        if (!lobby || !lobby->m_Character || lobby->m_Character->clothesIndex != closet->m_Bought) {
            detail = "the lobby character does not wear it";
            return false;
        }
        detail = "worn on the server, the slot marked worn, the lobby character wears it";
        return true;
    };
    stops.push_back(std::move(wear));

    // A spare costume (two held, not worn) shows its sell control.
    auto spareOf = [closet]() {
        // Relies on the slot's own sell control to decide what is spare and returns the first such
        // code. 0 stands for no panel or no spare, and sell.m_Offered tests for it.
        UIWardrobe* wardrobe = Live<UIWardrobe>();
        if (!wardrobe)
            return 0;
        for (UIWardrobeSlot* slot : wardrobe->m_ListSlot)
            if (slot->IsSellShown())
                return slot->GetItemCode();
        return 0;
    };
    TourStop sell;
    sell.m_Screen = "UIWardrobeSlot (sell)";
    sell.m_Action = "press Sell on a spare costume";
    sell.m_Offered = [spareOf](TourContext&, std::string& detail) {
        detail = "no spare costume";
        return spareOf() != 0;
    };
    sell.m_Act = [closet, spareOf](TourContext&, std::string& detail) {
        // Code, quantity and balance are all stored before the press, because the sold stop
        // measures the sale as a change from these three values.
        closet->m_Spare = spareOf();
        closet->m_SpareBefore = Qty(closet->m_Spare);
        closet->m_GemsBefore = Qty(Constants::kITEM_CASH);
        return PressSlot(closet->m_Spare, "/Sell", detail);
    };
    // Looks only at the question. The confirming press belongs to the sold stop, so at this point
    // nothing has been sold.
    sell.m_Check = [](TourContext&, std::string& detail) {
        UIPopUp* question = engine::GameObject::findFirst<UIPopUp>(false);
        if (!question || question->m_ButtonList.empty() || !question->m_LabelText) {
            detail = "no sell question";
            return false;
        }
        detail = "asks \"" + question->m_LabelText->text() + "\"";
        return true;
    };
    stops.push_back(std::move(sell));

    TourStop sold;
    sold.m_Screen = "UIWardrobeSlot (sold)";
    sold.m_Action = "confirm the sale";
    sold.m_Offered = [closet](TourContext&, std::string& detail) {
        detail = "nothing to sell";
        return closet->m_Spare != 0;
    };
    sold.m_Act = [](TourContext&, std::string& detail) {
        UIPopUp* question = engine::GameObject::findFirst<UIPopUp>(false);
        // Takes the last button as the confirming one. An empty list yields null here, so back()
        // is not called on it and the test below reports the missing button.
        UIPopUpButton* button =
            question && !question->m_ButtonList.empty() ? question->m_ButtonList.back() : nullptr;
        if (!button || !button->m_Button) {
            detail = "no confirm button";
            return false;
        }
        button->m_Button->click();
        return true;
    };
    sold.m_Check = [closet](TourContext&, std::string& detail) {
        // One table value prices the sale whichever costume is the spare.
        const int price = TableManager::Instance()->GetValue(Constants::kVALUE_SHOP_SELL_CLOTHES);
        // Both halves of the sale must have arrived: with 2 held, 380 gems and a selling price of
        // 50, the check needs 1 held and 430 gems.
        if (Qty(closet->m_Spare) != closet->m_SpareBefore - 1 ||
            Qty(Constants::kITEM_CASH) != closet->m_GemsBefore + price) {
            detail = "the sale did not arrive";
            return false;
        }
        detail = "one sold for " + std::to_string(price) + " gems, " + std::to_string(Qty(closet->m_Spare)) +
                 " left";
        return true;
    };
    stops.push_back(std::move(sold));

    TourStop back;
    back.m_Screen = "UILobby (new costume)";
    back.m_Action = "press Lobby";
    back.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), "Lobby", detail);
    };
    back.m_Check = [closet](TourContext&, std::string& detail) {
        UILobby* lobby = Live<UILobby>();
        if (!NavAt(kSTATE::Lobby, detail))
            return false;
        // Worn() == 0 is tested separately because a missing user record also gives 0, which would
        // match a lobby character whose clothesIndex is 0.
        if (!lobby || !lobby->m_Character || lobby->m_Character->clothesIndex != Worn() || Worn() == 0) {
            detail = "the lobby character does not wear the worn costume";
            return false;
        }
        detail = "the lobby character wears costume " + std::to_string(Worn());
        return true;
    };
    stops.push_back(std::move(back));
    return stops;
}

// What the room stops share: the room and the gift given.
struct Visit {
    // Character and gift are picked together as one pair by the open stop's check, so the gift is
    // one this character can take.
    int m_Character = 0;
    int m_Gift = 0;
    // Stored by the give act just before the touch, as the base for the expected gain.
    int m_FavorBefore = 0;
    // INDEX of the story the gift unlocks, or 0 when it unlocks none; the story stop is offered
    // only when it is not 0.
    int m_Story = 0;
};

// Null covers both a room panel that is not live and a character without a tile, so callers need
// one test for the two cases.
UIRoomSlot* TileOf(int character) {
    UIRoom* room = Live<UIRoom>();
    if (!room)
        return nullptr;
    for (UIRoomSlot* tile : room->m_ListSlot)
        if (tile->m_Data.INDEX == character)
            return tile;
    return nullptr;
}

// Works only while a room's info panel is live; the enter stop's check calls it to make sure the
// give stop will find the gift.
UIGiftSlot* GiftSlotOf(int code) {
    UIRoomInfo* info = Live<UIRoomInfo>();
    if (!info)
        return nullptr;
    for (UIGiftSlot* slot : info->m_ListSlot)
        if (slot->m_Data.ITEM_CODE == code)
            return slot;
    return nullptr;
}

// Chains its stops over one Visit as Wardrobe does over its Closet: open picks the pair, enter and
// give use it, story follows the unlocked story, and leave compares the tile's gauge with the
// record.
std::vector<TourStop> Rooms() {
    auto visit = std::make_shared<Visit>();
    std::vector<TourStop> stops;

    TourStop open = Open(kSTATE::Room, "Room", "UIRoom", Constants::kPATH_UI_ROOM);
    open.m_Check = [visit](TourContext&, std::string& detail) {
        UIRoom* room = Live<UIRoom>();
        if (!NavAt(kSTATE::Room, detail) || !room)
            return false;
        // The room to visit: an open one for which a held gift unlocks a story, else any usable gift.
        *visit = {};
        for (const ItemQtyData& item :
             DataManager::Instance().GetUserItems(static_cast<int>(ItemData::kTYPE::Gift)))
            for (UIRoomSlot* tile : room->m_ListSlot) {
                // Quantity is tested along with the rule, so a gift listed with none left is
                // passed over, as is a room that is not open.
                const bool usable =
                    item.QTY > 0 && tile->IsOpen() &&
                    DataManager::Instance().IsUsableGiftItem(item.ITEM_CODE, tile->m_Data.INDEX) ==
                        DataManager::kGIFT_STATE::Usable;
                const bool story = RoomRules::GiftStoryToPlay(item.ITEM_CODE) != nullptr;
                // The first usable pair is kept until one with a story turns up; once m_Story is
                // set, nothing replaces it. For usable pairs A without a story, then B and C with
                // one, the visit ends on B.
                if (usable && (!visit->m_Gift || (story && !visit->m_Story))) {
                    visit->m_Character = tile->m_Data.INDEX;
                    visit->m_Gift = item.ITEM_CODE;
                    visit->m_Story = story ? RoomRules::GiftStoryToPlay(item.ITEM_CODE)->INDEX : 0;
                }
            }
        // Counted for the detail text only. The check passes with any tile listed, even when no
        // pair was found; the stops that need a gift test m_Gift in their own m_Offered.
        int open = 0;
        for (UIRoomSlot* tile : room->m_ListSlot)
            open += tile->IsOpen() ? 1 : 0;
        detail = std::to_string(room->m_ListSlot.size()) + " rooms, " + std::to_string(open) + " open";
        return !room->m_ListSlot.empty();
    };
    stops.push_back(std::move(open));

    TourStop enter;
    enter.m_Screen = "UIRoomInfo";
    enter.m_Action = "touch an open room";
    enter.m_Templates = {Constants::kPATH_UI_ROOM_INFO, Constants::kPATH_UI_GIFT_SLOT};
    enter.m_Offered = [visit](TourContext&, std::string& detail) {
        detail = "no open room takes a held gift";
        return visit->m_Gift != 0;
    };
    enter.m_Act = [visit](TourContext&, std::string& detail) {
        UIRoomSlot* tile = TileOf(visit->m_Character);
        if (!tile) {
            detail = "no tile";
            return false;
        }
        // The path is built from the live objects, parent first: a tile T under a parent P is
        // pressed as P/T.
        return TourMoves::Press(
            Live<UIRoom>(), tile->gameObject().parent()->name() + "/" + tile->gameObject().name(), detail);
    };
    enter.m_Check = [visit](TourContext&, std::string& detail) {
        UIRoomInfo* info = Live<UIRoomInfo>();
        // The panel must be for the chosen character and already list the chosen gift, since the
        // give stop presses that very slot.
        if (!info || info->m_Data.INDEX != visit->m_Character || !GiftSlotOf(visit->m_Gift)) {
            detail = "the room with the gift is not open";
            return false;
        }
        detail = "room " + std::to_string(visit->m_Character) + " lists " +
                 std::to_string(info->m_ListSlot.size()) + " gifts";
        return true;
    };
    stops.push_back(std::move(enter));

    TourStop give;
    give.m_Screen = "UIFavorEffect";
    give.m_Action = "touch the gift";
    give.m_Templates = {Constants::kPATH_UI_FAVOR_EFFECT};
    give.m_Offered = [visit](TourContext&, std::string& detail) {
        detail = "no gift to give";
        return visit->m_Gift != 0;
    };
    give.m_Act = [visit](TourContext&, std::string& detail) {
        UIGiftSlot* slot = GiftSlotOf(visit->m_Gift);
        // Read before the press, so the gift's own gain is not yet part of it.
        visit->m_FavorBefore = DataManager::Instance().GetFavor(visit->m_Character);
        if (!slot) {
            detail = "no gift slot";
            return false;
        }
        return TourMoves::Press(Live<UIRoomInfo>(), slot->gameObject().name(), detail);
    };
    give.m_Check = [visit](TourContext&, std::string& detail) {
        const ItemData* item = TableManager::Instance()->GetItemData(visit->m_Gift);
        const int favor = DataManager::Instance().GetFavor(visit->m_Character);
        UIRoomInfo* info = Live<UIRoomInfo>();
        // The effect, the record and the room panel must agree in the same call. With favor 30
        // before and a gift worth 5, only 35 passes, so a capped or doubled gain would keep this
        // false.
        if (!Live<UIFavorEffect>() || !item || favor != visit->m_FavorBefore + item->FAVOR || !info) {
            detail = "favor " + std::to_string(favor) + ", no effect yet";
            return false;
        }
        const CharacterData* row = TableManager::Instance()->GetCharacterData(visit->m_Character);
        // The expected text is worked out from the recorded favor and the character's maximum, not
        // read from the panel, so a gauge that still shows the old value is noticed. Without a
        // character row the maximum passed on is 0.
        const std::string gauge =
            RoomRules::FavorLabel(RoomRules::FavorFill(favor, row ? row->MAX_FAVOR : 0));
        if (!info->m_LabelOfFavorRate || info->m_LabelOfFavorRate->text() != gauge) {
            detail = "the room's gauge does not show " + gauge;
            return false;
        }
        detail = "favor " + std::to_string(visit->m_FavorBefore) + " -> " + std::to_string(favor) +
                 ", the gauge shows " + gauge;
        return true;
    };
    give.m_ShotFrames = 20;
    stops.push_back(std::move(give));

    TourStop story;
    story.m_Screen = "Gift story";
    story.m_Action = "wait for the favor effect to close";
    story.m_Offered = [visit](TourContext&, std::string& detail) {
        detail = "the gift has no story";
        return visit->m_Story != 0;
    };
    // There is nothing to press: the check holds once the story being played is the one the gift
    // unlocks.
    story.m_Act = [](TourContext&, std::string&) { return true; };
    story.m_Check = [visit](TourContext&, std::string& detail) {
        const DirectionData* playing =
            StoryManager::HasInstance() ? StoryManager::Instance()->GetCurrentDirectionData() : nullptr;
        // Comparing INDEX matters because another story could be the current one; only the gift's
        // own story passes.
        if (!playing || playing->INDEX != visit->m_Story) {
            detail = "the gift story has not started";
            return false;
        }
        detail = "story " + std::to_string(visit->m_Story) + " plays";
        return true;
    };
    // Plays the story through; the director then shows the room again.
    story.m_Leave = [](TourContext&, std::string&) { return true; };
    story.m_Left = [visit](TourContext& context, std::string& detail) {
        UIRoomInfo* info = Live<UIRoomInfo>();
        const bool playing =
            StoryManager::HasInstance() && StoryManager::Instance()->GetCurrentDirectionData();
        // A story that has stopped is not enough: the room panel must be active again and the
        // story recorded as cleared.
        if (!playing && info && info->CacheGameObject().activeInHierarchy() &&
            DataManager::Instance().IsClearStory(visit->m_Story))
            return true;
        // Moves the story on at frame numbers divisible by 6 (6, 12, 18), so the bot does not act
        // on every call.
        if (context.m_Frame % 6 == 0)
            LobbyGame::BotStoryMove();
        detail = "the gift story still plays";
        return false;
    };
    stops.push_back(std::move(story));

    TourStop leave;
    leave.m_Screen = "UIRoom (favor)";
    leave.m_Action = "press BackButton";
    leave.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIRoomInfo>(), "BackButton", detail);
    };
    leave.m_Check = [visit](TourContext&, std::string& detail) {
        UIRoomSlot* tile = TileOf(visit->m_Character);
        // The info panel must be gone and the bar must still be at Room, which tells going back
        // one level from leaving the rooms altogether.
        if (Live<UIRoomInfo>() || !NavAt(kSTATE::Room, detail) || !tile || !tile->m_LabelOfFavorRate) {
            detail = "the room stays open";
            return false;
        }
        // Computed from the record with the tile's own maximum, so the check shows that the tile
        // in the list was refreshed too, not just the panel where the gift was given.
        const std::string gauge = RoomRules::FavorLabel(RoomRules::FavorFill(
            DataManager::Instance().GetFavor(tile->m_Data.INDEX), tile->m_Data.MAX_FAVOR));
        if (visit->m_Character && tile->m_LabelOfFavorRate->text() != gauge) {
            detail = "the tile shows " + tile->m_LabelOfFavorRate->text() + ", the record " + gauge;
            return false;
        }
        detail = "the tile's gauge shows " + gauge;
        return true;
    };
    // Goes back to the lobby through the navigation bar, and m_Left holds once the bar's state
    // says Lobby.
    leave.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobbyNav>(), "Lobby", detail);
    };
    leave.m_Left = [](TourContext&, std::string& detail) { return NavAt(kSTATE::Lobby, detail); };
    stops.push_back(std::move(leave));
    return stops;
}

}  // namespace

// The wardrobe's stops come first and end with the press on Lobby, which brings about the state
// that the first room stop asks for through AtLobby.
std::vector<TourStop> WardrobeStops() {
    std::vector<TourStop> stops = Wardrobe();
    // The loop keeps the vector returned by Rooms() alive until it ends, so its elements can be
    // moved out one by one.
    for (TourStop& stop : Rooms())
        stops.push_back(std::move(stop));
    return stops;
}
