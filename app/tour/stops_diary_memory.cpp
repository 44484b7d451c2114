// The diary's memories, bought and played: a memory on sale whose stones are not held opens the stone popup,
// the stones are bought in the shop's StoneGem tab with gems, the memory is bought in its purchase popup and
// played to its end (the record shows the stones charged and the memory bought), and the bought memory is
// played again from the diary without changing the round (scene, favor, clears, goods untouched).
#include <map>
#include <memory>

#include "app/run_watchers.h"
#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/diary/diary_rules.h"
#include "game/screens/diary/ui_diary.h"
#include "game/screens/diary/ui_diary_enter_memory.h"
#include "game/screens/episode/lobby_game.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/shop/ui_shop.h"
#include "game/screens/shop/ui_shop_slot.h"
#include "game/screens/shop/ui_stone_popup.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;
using kSTATE = UILobbyNav::kSTATE;
using kSTATUS = UIDiaryMemoryButton::kSTATUS;

// The memory the stops buy and play, and what the record held before each step.
struct MemoryVisit {
    // 0 means no memory has been picked yet; the later stops test for it before they rely on the
    // price or press a button.
    int m_Index = 0;
    // Copied from the memory's button: NEED_INDEX is the item code of the stone asked for,
    // NEED_QTY how many of it.
    PayData m_Pay;
    // Written twice: the shop stop stores the count held before the stones arrive, then the popup
    // stop overwrites it with the count held before the memory is paid for. Each check compares
    // against the latest value.
    int m_StonesBefore = 0;  // before the memory was bought
    int m_GemsBefore = 0;    // before the stones were bought
    int m_Bought = 0;        // purchases of the stone row before
    // Stays 0 until the slot has been pressed, so it also tells the shop check that its purchase
    // has begun.
    int m_ShopRow = 0;
    int m_StoneQty = 0;  // stones the row gives
    // These two flags keep the shop check from pressing the confirmation or collecting the mail a
    // second time when it runs again.
    bool m_Confirmed = false;
    bool m_Collected = false;
    // Shared by the first play and the replay, so each of them resets it before it starts.
    TourMoves::EpisodeWatch m_Watch;
    StoryData m_Story;  // the round before the replay
    std::map<int, int> m_Items;
};

// Sums the favor per index, so two stories compare equal whatever the order or split of their
// entries: (3, 2) and (3, 5) give the same map as a single (3, 7). An entry of quantity 0 still
// leaves its key in the map.
std::map<int, int> Favors(const StoryData& story) {
    std::map<int, int> favor;
    for (const IndexQtyData& entry : story.FAVOR)
        favor[entry.INDEX] += entry.QTY;
    return favor;
}

// The goods the record holds, by item code.
std::map<int, int> Goods() {
    // Stays empty when there is no user data. Several entries of one item code are added up, as in
    // Favors, so a restacked item does not count as a change.
    std::map<int, int> goods;
    if (const UserData* user = DataManager::Instance().GetUserData())
        for (const ItemQtyData& item : user->ITEM)
            goods[item.ITEM_CODE] += item.QTY;
    return goods;
}

std::string Text(int code) {
    return TextManager::Instance()->GetBundleText(code);
}

int Qty(int code) {
    return DataManager::Instance().GetItemQty(code);
}

// Needs the navigation, a live diary and the Diary state together before it asks whether the lobby
// is shown; on failure detail holds the reason, which BackToDiary passes on to its caller.
bool AtDiary(TourContext&, std::string& detail) {
    UILobbyNav* nav = Live<UILobbyNav>();
    if (!nav || !Live<UIDiary>() || nav->STATE() != kSTATE::Diary) {
        detail = "the diary page is not shown";
        return false;
    }
    return TourMoves::Shows("UILobby", detail);
}

// Looks the button up by memory index on every call instead of keeping a pointer in MemoryVisit,
// so a page that was rebuilt between two steps does no harm. Null when the diary is not live or
// its list lacks the memory.
UIDiaryMemoryButton* Button(int index) {
    if (UIDiary* diary = Live<UIDiary>())
        for (UIDiaryMemoryButton* button : diary->m_ListOfMemory)
            if (button->m_Data.INDEX == index)
                return button;
    return nullptr;
}

// Takes the first match in list order, whatever the price; whether its stones are held is decided
// by the stop that asks.
UIDiaryMemoryButton* FirstOnSale() {
    if (UIDiary* diary = Live<UIDiary>())
        for (UIDiaryMemoryButton* button : diary->m_ListOfMemory)
            if (button->m_Status == kSTATUS::Sale)
                return button;
    return nullptr;
}

bool PressMemory(int index, std::string& detail) {
    UIDiaryMemoryButton* button = Button(index);
    if (!button) {
        detail = "memory " + std::to_string(index) + " is not on the page";
        return false;
    }
    // The path ends in the button's own object name, so the press goes through the page's
    // hierarchy to exactly the button found above.
    return TourMoves::Press(Live<UIDiary>(), "Info/Memories/" + button->gameObject().name(), detail);
}

// The StoneGem row that sells the stone a price asks for (the table's own entry).
const ShopData* StoneRow(int stone) {
    // The row is looked up again by its index before it is returned: a pointer to the loop's
    // element would dangle if the list is a temporary.
    for (const ShopData& row : TableManager::Instance()->GetShopDatas(ShopData::kTAB::StoneGem))
        for (const ItemQtyData& reward : row.REWARD)
            if (reward.ITEM_CODE == stone)
                return TableManager::Instance()->GetShopData(row.INDEX);
    return nullptr;
}

// Null while the shop is closed or while the slots it currently lists do not include the row, so
// callers can use it to wait for the right tab.
UIShopBaseSlot* ShopSlot(int index) {
    if (UIShop* shop = Live<UIShop>())
        for (UIShopBaseSlot* slot : shop->m_ListOfSlot)
            if (slot->GetData().INDEX == index)
                return slot;
    return nullptr;
}

bool ConfirmPopup(std::string& detail) {
    UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
    // The last button in the list is taken as the confirming one: of two buttons, the second is
    // clicked, and a lone button is clicked as it is. An empty list or a missing button counts as
    // no popup yet.
    if (!popup || popup->m_ButtonList.empty() || !popup->m_ButtonList.back()->m_Button) {
        detail = "no confirmation";
        return false;
    }
    popup->m_ButtonList.back()->m_Button->click();
    return true;
}

// Back on the diary page: the popups, the shop and the episode list an episode returns to are left with the
// back key, the lobby's other pages with the Diary button; one move every 30 frames.
bool BackToDiary(TourContext& context, std::string& detail) {
    // Called again until it returns true. This call also leaves the reason in detail; the moves
    // below write to a separate string so that they do not overwrite it.
    if (AtDiary(context, detail))
        return true;
    // Moves fall on frames 0, 30, 60 and so on, which gives each press time to take effect. While
    // a stage screen is up nothing is pressed, so a running episode is not disturbed.
    if (context.m_Frame % 30 != 0 || !LobbyGame::StageScreen().empty())
        return false;
    std::string ignored;
    UILobbyNav* nav = Live<UILobbyNav>();
    // Arrival banners are dealt with first; a frame spent on them makes no other move.
    if (TourMoves::PassArrivalBanners(context.m_Frame))
        return false;
    // Here the lobby shows but the diary test above failed, so the Diary button is the way over
    // and the back key is not used.
    if (TourMoves::Shows("UILobby", ignored) && nav) {
        TourMoves::Press(nav, "Diary", ignored);
        return false;
    }
    for (const char* screen : {"UIEpisode", "UIShop", "UIItemPopup", "UIMailPopup"})
        if (TourMoves::Shows(screen, ignored))
            TourMoves::Back();
    return false;
}

// Plays the episode on (a tap or the first option every 20 frames, one screenshot of its first rows), then
// back to the diary once it has ended.
bool PlayThenBackToDiary(TourContext& context, MemoryVisit& visit, const std::string& label,
                         std::string& detail) {
    // True while the episode still runs, so the code below is reached once it has ended or if it
    // never began.
    if (TourMoves::PlayEpisodeOn(context, visit.m_Watch, label)) {
        detail = "the memory still plays";
        return false;
    }
    // Tells an episode that ended from one that never started: without this test, a touch that did
    // nothing would leave the diary on screen and pass for a finished memory.
    if (!visit.m_Watch.m_Played) {
        detail = "the memory did not start";
        return false;
    }
    return BackToDiary(context, detail);
}

}  // namespace

std::vector<TourStop> DiaryMemoryStops() {
    std::vector<TourStop> stops;
    // Each lambda that needs the visit holds its own shared pointer, so it outlives this function.
    // The stops depend on their order: the first picks the memory, the second buys its stones, the
    // third buys the memory, the fourth plays it and the last replays it.
    auto visit = std::make_shared<MemoryVisit>();

    TourStop stone;
    stone.m_Screen = "UIStonePopup (memory)";
    stone.m_Action = "touch a memory on sale without its stones";
    stone.m_Templates = {Constants::kPATH_UI_DIARY, Constants::kPATH_UI_STONE_POPUP};
    stone.m_Offered = [visit](TourContext&, std::string& detail) {
        UIDiaryMemoryButton* button = FirstOnSale();
        if (!button) {
            detail = "no memory on sale on this page";
            return false;
        }
        // Index and price are stored before the stones are counted, so the later stops know the
        // memory even when this one is not offered.
        visit->m_Index = button->m_Data.INDEX;
        visit->m_Pay = button->m_Data.PAY;
        // With a price of 10 stones, holding 4 offers the stop and holding 10 does not, because
        // the stone popup is expected for a shortfall.
        if (Qty(visit->m_Pay.NEED_INDEX) < visit->m_Pay.NEED_QTY)
            return true;
        detail = "its stones are held already";
        return false;
    };
    stone.m_Ready = AtDiary;
    stone.m_Act = [visit](TourContext&, std::string& detail) { return PressMemory(visit->m_Index, detail); };
    stone.m_Check = [visit](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIStonePopup", detail))
            return false;
        UIStonePopup* popup = Live<UIStonePopup>();
        // A missing popup or label reads as empty text, which the comparison below rejects.
        const std::string shown = popup && popup->m_LabelOfMessage ? popup->m_LabelOfMessage->text() : "";
        const DirectionData* memory =
            DirectionTable(TableManager::Instance()->GetDirectionData(), &DataManager::Instance())
                .GetDirectionData(visit->m_Index);
        // The expected sentence is rebuilt from the text tables rather than written out here, so
        // the check holds in whatever language is loaded. The character's name is found by adding
        // its number to a base text code, or 0 if the memory is not in the table.
        const std::string expected = engine::format(
            Text(DiaryRules::kTEXT_STONE_SHORT),
            Text(DiaryRules::kTEXT_MEMORY_OF_CHARACTER + (memory ? DiaryRules::MemoryCharacter(*memory) : 0)),
            Text(visit->m_Pay.NEED_INDEX), visit->m_Pay.NEED_QTY);
        // The extra test for empty text matters when both strings are empty: they would be equal
        // and pass although nothing is shown.
        if (shown != expected || shown.empty()) {
            detail = "the stone popup says \"" + shown + "\", not \"" + expected + "\"";
            return false;
        }
        detail = "memory " + std::to_string(visit->m_Index) + " needs " +
                 std::to_string(visit->m_Pay.NEED_QTY) + " of item " +
                 std::to_string(visit->m_Pay.NEED_INDEX) + ", " +
                 std::to_string(Qty(visit->m_Pay.NEED_INDEX)) + " held: \"" + shown + "\"";
        return true;
    };
    // Leaving through the shop button, not the back key, is what opens the shop the next stop
    // needs.
    stone.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIStonePopup>(), "ToShopButton", detail);
    };
    stone.m_Left = [](TourContext&, std::string& detail) { return TourMoves::Shows("UIShop", detail); };
    stops.push_back(std::move(stone));

    TourStop buyStones;
    buyStones.m_Screen = "UIShop/StoneGem (stones for the memory)";
    buyStones.m_Action = "press StoneButton and StoneGemTab, buy the stones with gems, collect their mail";
    buyStones.m_Templates = {Constants::kPATH_UI_SHOP, Constants::kPATH_UI_MAIL_POPUP};
    buyStones.m_Offered = [visit](TourContext&, std::string& detail) {
        // Both conditions are needed: a memory must have been picked, and the stone popup must
        // really have led to the shop. If the stones were held already, the shop is not open and
        // this stop is passed over.
        if (visit->m_Index != 0 && TourMoves::Shows("UIShop", detail))
            return true;
        detail = "the stone popup did not lead here";
        return false;
    };
    buyStones.m_Ready = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIShop", detail))
            return false;
        // Set ahead of the result, so it explains a false return; either button is enough, because
        // the act picks whichever is there.
        detail = "the shop's buttons are not up yet";
        engine::GameObject* root = &Live<UIShop>()->gameObject();
        return FindButton(root, "StoneButton") != nullptr || FindButton(root, "StoneGemTab") != nullptr;
    };
    // The shop opens on its currency goods: the stone goods first, then their StoneGem tab.
    buyStones.m_Act = [](TourContext&, std::string& detail) {
        UIShop* shop = Live<UIShop>();
        const bool inStones = FindButton(&shop->gameObject(), "StoneGemTab") != nullptr;
        return TourMoves::Press(shop, inStones ? "StoneGemTab" : "StoneButton", detail);
    };
    // Runs as a sequence spread over many calls: show the tab, press the slot, confirm, check the
    // charge and collect the mail, then count the stones. It returns false after each step, and
    // the fields of the visit remember how far it has come.
    buyStones.m_Check = [visit](TourContext& context, std::string& detail) {
        UIShop* shop = Live<UIShop>();
        // Once a row has been pressed the tab no longer matters, so the test stops applying and
        // cannot press the tab behind an open confirmation.
        if (shop && shop->m_Tab != ShopData::kTAB::StoneGem && !visit->m_ShopRow) {
            std::string ignored;
            if (context.m_Frame % 20 == 0)
                TourMoves::Press(shop, "StoneGemTab", ignored);
            detail = "the StoneGem tab is not shown";
            return false;
        }
        if (!visit->m_Confirmed && !visit->m_ShopRow) {
            const ShopData* row = StoneRow(visit->m_Pay.NEED_INDEX);
            UIShopBaseSlot* slot = row ? ShopSlot(row->INDEX) : nullptr;
            if (!shop || shop->m_Tab != ShopData::kTAB::StoneGem || !slot) {
                detail = "the StoneGem tab does not offer item " + std::to_string(visit->m_Pay.NEED_INDEX);
                return false;
            }
            // Set together with the slot press below, so the next call goes on to the confirmation
            // instead of buying again.
            visit->m_ShopRow = row->INDEX;
            // A row may list the stone more than once; the entries are added up, while its other
            // rewards are ignored.
            for (const ItemQtyData& reward : row->REWARD)
                if (reward.ITEM_CODE == visit->m_Pay.NEED_INDEX)
                    visit->m_StoneQty += reward.QTY;
            // The three counts must be taken before the slot is touched, since the later checks
            // measure the purchase as a difference from them.
            visit->m_GemsBefore = Qty(row->PAYMENT.ITEM_CODE);
            visit->m_StonesBefore = Qty(visit->m_Pay.NEED_INDEX);
            visit->m_Bought = DataManager::Instance().GetPurchaseHistory().Count(row->INDEX);
            // The screenshot hook is optional and is used here, while the offer is still visible
            // and no confirmation covers it.
            if (context.m_Shoot)
                context.m_Shoot("UIShop/StoneGem");
            slot->OnTouchPurcase();
            return false;
        }
        if (!visit->m_Confirmed) {
            // Tried on every call until the popup is there; the flag is set after the click went
            // through.
            if (!ConfirmPopup(detail))
                return false;
            visit->m_Confirmed = true;
            return false;
        }
        // Fetched again from the stored index, because the row found in an earlier call was a
        // local of that call.
        const ShopData* row = TableManager::Instance()->GetShopData(visit->m_ShopRow);
        UIMailPopup* mail = Live<UIMailPopup>();
        if (!visit->m_Collected) {
            if (!mail || !mail->HasSomethingToObtain()) {
                detail = "the goods mail did not open";
                return false;
            }
            // The charge is checked before the mail is collected. With 200 gems held and a price
            // of 50, exactly 150 must remain, and the row's purchase count must have grown by one.
            if (Qty(row->PAYMENT.ITEM_CODE) != visit->m_GemsBefore - row->PAYMENT.QTY ||
                DataManager::Instance().GetPurchaseHistory().Count(row->INDEX) != visit->m_Bought + 1) {
                detail = "the record does not show the charge and the purchase";
                return false;
            }
            mail->OnTouch();
            visit->m_Collected = true;
            return false;
        }
        const int stones = Qty(visit->m_Pay.NEED_INDEX);
        // The stones are counted after the mail was collected: 4 held before and 10 from the row
        // must give 14. Until the record catches up the check keeps returning false.
        if (stones != visit->m_StonesBefore + visit->m_StoneQty) {
            detail = "stones " + std::to_string(stones) + ", expected " +
                     std::to_string(visit->m_StonesBefore + visit->m_StoneQty);
            return false;
        }
        detail = "product " + std::to_string(row->INDEX) + " charged " + std::to_string(row->PAYMENT.QTY) +
                 " gems; " + std::to_string(visit->m_StoneQty) + " stones collected, " +
                 std::to_string(stones) + " held";
        return true;
    };
    buyStones.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    // The single back key above may not be enough to reach the diary, so BackToDiary goes on
    // pressing from there.
    buyStones.m_Left = BackToDiary;
    stops.push_back(std::move(buyStones));

    TourStop popup;
    popup.m_Screen = "UIDiaryEnterMemory";
    popup.m_Action = "touch the memory on sale";
    popup.m_Templates = {Constants::kPATH_UI_DIARY, Constants::kPATH_UI_DIARY_ENTER_MEMORY};
    popup.m_Offered = [visit](TourContext&, std::string& detail) {
        // Keeps to the memory picked earlier, whose stones were bought, and falls back to the
        // first one on sale when none was picked.
        UIDiaryMemoryButton* button = visit->m_Index ? Button(visit->m_Index) : FirstOnSale();
        if (!button || button->m_Status != kSTATUS::Sale) {
            detail = "no memory on sale on this page";
            return false;
        }
        visit->m_Index = button->m_Data.INDEX;
        visit->m_Pay = button->m_Data.PAY;
        return true;
    };
    popup.m_Ready = AtDiary;
    popup.m_Act = [visit](TourContext&, std::string& detail) {
        // Taken afresh because the shop stop changed the count; the played stop subtracts the
        // price from this number.
        visit->m_StonesBefore = Qty(visit->m_Pay.NEED_INDEX);
        return PressMemory(visit->m_Index, detail);
    };
    popup.m_Check = [visit](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIDiaryEnterMemory", detail))
            return false;
        UIDiaryEnterMemory* shown = Live<UIDiaryEnterMemory>();
        const std::string text = shown->m_LabelOfDesc ? shown->m_LabelOfDesc->text() : "";
        const std::string expected = engine::format(Text(DiaryRules::kTEXT_MEMORY_PRICE),
                                                    Text(visit->m_Pay.NEED_INDEX), visit->m_Pay.NEED_QTY);
        if (text != expected || text.empty()) {
            detail = "the popup says \"" + text + "\", not \"" + expected + "\"";
            return false;
        }
        detail = "\"" + text + "\" with " + std::to_string(visit->m_StonesBefore) + " held";
        return true;
    };
    // The purchase is made on leaving, after the check has read the popup's text, since buying
    // closes the popup and starts the memory.
    popup.m_Leave = [](TourContext&, std::string& detail) {
        UIDiaryEnterMemory* shown = Live<UIDiaryEnterMemory>();
        if (!shown) {
            detail = "the purchase popup went away";
            return false;
        }
        shown->OnTouchPurchase();
        return true;
    };
    popup.m_Left = [visit](TourContext&, std::string& detail) {
        // HasInstance is asked first, so the manager is reached only when it exists; a null
        // director simply means that nothing plays yet.
        const StoryManager* director = StoryManager::HasInstance() ? StoryManager::Instance() : nullptr;
        if (director && director->GetCurrentDirectionData() &&
            director->GetCurrentDirectionData()->INDEX == visit->m_Index)
            return true;
        detail = "the memory did not start";
        return false;
    };
    stops.push_back(std::move(popup));

    TourStop played;
    played.m_Screen = "UIDiary (memory bought and played)";
    played.m_Action = "play the bought memory to its end";
    played.m_Templates = {Constants::kPATH_UI_DIARY};
    // Passes only while the bought memory is the one running, which is the state the popup stop
    // ends in. There is no wait for the diary here, because the episode is in front of it.
    played.m_Offered = [visit](TourContext&, std::string& detail) {
        const StoryManager* director = StoryManager::HasInstance() ? StoryManager::Instance() : nullptr;
        if (visit->m_Index && director && director->GetCurrentDirectionData() &&
            director->GetCurrentDirectionData()->INDEX == visit->m_Index)
            return true;
        detail = "no memory was bought";
        return false;
    };
    // Nothing is pressed: the purchase has already started the memory. The watch is cleared so
    // that the check follows this play from its start.
    played.m_Act = [visit](TourContext&, std::string&) {
        visit->m_Watch.Reset();
        return true;
    };
    played.m_Check = [visit](TourContext& context, std::string& detail) {
        if (!PlayThenBackToDiary(context, *visit, "Memory " + std::to_string(visit->m_Index), detail))
            return false;
        DataManager& user = DataManager::Instance();
        const int stones = Qty(visit->m_Pay.NEED_INDEX);
        // Three things must agree: 14 stones less a price of 10 leaves exactly 4, the memory is
        // recorded as bought, and it is recorded as cleared.
        if (stones != visit->m_StonesBefore - visit->m_Pay.NEED_QTY ||
            !user.HasPurchaseStory(visit->m_Index) || !user.IsClearStory(visit->m_Index)) {
            detail = "the record holds " + std::to_string(stones) + " stones (expected " +
                     std::to_string(visit->m_StonesBefore - visit->m_Pay.NEED_QTY) + "), bought " +
                     (user.HasPurchaseStory(visit->m_Index) ? "yes" : "no") + ", cleared " +
                     (user.IsClearStory(visit->m_Index) ? "yes" : "no");
            return false;
        }
        UIDiaryMemoryButton* button = Button(visit->m_Index);
        // Tests the button's status and also the object it displays, so a page whose data is right
        // but whose picture was not refreshed does not pass.
        if (!button || button->m_Status != kSTATUS::Purchased || !button->m_RootOfPurchased->activeSelf()) {
            detail = "the page does not show the memory as bought";
            return false;
        }
        detail = "memory " + std::to_string(visit->m_Index) + " bought for " +
                 std::to_string(visit->m_Pay.NEED_QTY) + " stones (" + std::to_string(stones) +
                 " left), played to its end, shown as bought";
        return true;
    };
    stops.push_back(std::move(played));

    TourStop replay;
    replay.m_Screen = "UIDiary (memory played again)";
    replay.m_Action = "touch the bought memory, play it to its end";
    replay.m_Templates = {Constants::kPATH_UI_DIARY};
    replay.m_Offered = [visit](TourContext&, std::string& detail) {
        UIDiaryMemoryButton* button = visit->m_Index ? Button(visit->m_Index) : nullptr;
        if (button && button->m_Status == kSTATUS::Purchased)
            return true;
        detail = "no bought memory on this page";
        return false;
    };
    replay.m_Ready = AtDiary;
    replay.m_Act = [visit](TourContext&, std::string& detail) {
        const UserData* user = DataManager::Instance().GetUserData();
        // The story is copied by value, so it keeps the old round while the live record moves on.
        // Story and goods must be taken before the press, or a change made at the start of the
        // memory would go unnoticed.
        visit->m_Story = user->STORY;
        visit->m_Items = Goods();
        visit->m_Watch.Reset();
        return PressMemory(visit->m_Index, detail);
    };
    replay.m_Check = [visit](TourContext& context, std::string& detail) {
        if (!PlayThenBackToDiary(context, *visit, "Memory " + std::to_string(visit->m_Index) + " again",
                                 detail))
            return false;
        const UserData* user = DataManager::Instance().GetUserData();
        // One is the stored copy, the other refers to the live record after the replay.
        const StoryData& before = visit->m_Story;
        const StoryData& now = user->STORY;
        // Favor and goods are compared as summed maps, so the order of entries does not matter;
        // clears are compared by their number.
        if (now.SCENE_NUMBER != before.SCENE_NUMBER || now.ROUND != before.ROUND ||
            Favors(now) != Favors(before) || now.CLEAR.size() != before.CLEAR.size() ||
            now.REWARD_SCENE_NUMBER != before.REWARD_SCENE_NUMBER || Goods() != visit->m_Items) {
            detail = "the round changed: scene " + std::to_string(before.SCENE_NUMBER) + " -> " +
                     std::to_string(now.SCENE_NUMBER) + ", clears " + std::to_string(before.CLEAR.size()) +
                     " -> " + std::to_string(now.CLEAR.size());
            return false;
        }
        detail = "memory " + std::to_string(visit->m_Index) + " played again; scene " +
                 std::to_string(now.SCENE_NUMBER) + ", favor, clears and goods as before";
        return true;
    };
    stops.push_back(std::move(replay));
    return stops;
}
