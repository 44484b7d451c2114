#include "game/screens/episode/lobby_game.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/random.h"
#include "engine/ui/text_input.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/episode_templates.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_episode_reward_popup.h"
#include "game/screens/episode/ui_story_object_popup.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/lobby_templates.h"
#include "game/screens/lobby/ui_input_name.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/screens/title/ui_custom_button.h"
#include "game/screens/title/ui_title.h"
#include "game/stage/select/ui_select.h"
#include "game/stage/select/ui_select_slot.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"

std::function<UISelectSlot*(const std::vector<UISelectSlot*>&)> LobbyGame::s_CoverPick;

void LobbyGame::Install() {
    RegisterLobbyTemplates();
    RegisterEpisodeTemplates();
    UITitle::s_EnterLobby = EnterFromTitle;
}

void LobbyGame::EnterFromTitle() {
    GameManager* gm = GameManager::Instance();
    if (UILobby* lobby = gm->GetObject<UILobby>()) {
        gm->Pop<UITitle>();
        lobby->Show();
        return;
    }
    if (StoryManager* director = StoryManager::Instance()) {
        director->LoadDefaultResources();
        director->UpdateVibrate();
    }
    gm->Pop<UITitle>();
    gm->Push<UILobby>(Constants::kPATH_UI_LOBBY);
}

std::map<std::string, std::function<bool(SLayer*)>> LobbyGame::BotActions(std::string name,
                                                                          std::string choices) {
    std::map<std::string, std::function<bool(SLayer*)>> actions;
    actions["UILobby"] = [](SLayer* top) {
        auto* lobby = static_cast<UILobby*>(top);
        lobby->OnTouchChapter();
        return true;
    };
    actions["UIInputName"] = [name](SLayer* top) {
        auto* input = static_cast<UIInputName*>(top);
        if (input->m_Input)
            input->m_Input->setValue(name);
        input->OnTouchSubmit(name);
        return true;
    };
    actions["UIEpisode"] = [](SLayer* top) {
        auto* list = static_cast<UIEpisode*>(top);
        if (UIChapter* page = list->ShownChapter())
            for (UIEpisodeButton* button : page->episodeBtns)
                if (button->m_RootOfNext && button->m_RootOfNext->activeSelf()) {
                    button->OnTouch();
                    return true;
                }
        return false;
    };
    actions["UIEpisodeRewardPopup"] = [](SLayer* top) {
        auto* popup = static_cast<UIEpisodeRewardPopup*>(top);
        if (!popup->m_RootOfConfirm || !popup->m_RootOfConfirm->activeSelf())
            return false;
        popup->OnTouchConfirm();
        return true;
    };
    // A choice priced in a story object: buy the object; a popup still open at the next move could not be
    // bought and is closed.
    actions["UIStoryObjectPopup"] = [](SLayer* top) {
        static engine::Weak<UIStoryObjectPopup> s_Tried;
        auto* popup = static_cast<UIStoryObjectPopup*>(top);
        if (s_Tried.get() == popup) {
            s_Tried.reset();
            popup->OnEscapeEvent();
            return true;
        }
        s_Tried = engine::Weak<UIStoryObjectPopup>(popup);
        popup->OnTouchPurchase();
        return true;
    };
    // Every variant of the character popup puts its going-on button first.
    actions["UICharacterPopup"] = [](SLayer* top) {
        auto* popup = static_cast<UICharacterPopup*>(top);
        if (popup->Buttons().empty() || !popup->Buttons().front())
            return false;
        popup->Buttons().front()->OnTouch();
        return true;
    };
    actions["Story"] = [choices](SLayer*) { return BotStoryMove(choices); };
    actions["UISelect"] = [choices](SLayer*) { return BotStoryMove(choices); };
    return actions;
}

std::string LobbyGame::StageScreen() {
    if (!StoryManager::HasInstance())
        return {};
    StoryManager* director = StoryManager::Instance();
    if (!director->GetCurrentDirectionData())
        return {};
    if (director->State() != StoryManager::kSTATE::Select)
        return "Story";
    // The choice row's line plays before its options come up: until then the player still reads the story.
    UISelect* select = GameManager::HasInstance() ? GameManager::Instance()->GetObject<UISelect>() : nullptr;
    const bool offered = select && select->CacheGameObject().activeInHierarchy() && !select->Slots().empty();
    return offered ? "UISelect" : "Story";
}

namespace {

// Where the bot taps the stage, as fractions of the screen from its bottom-left corner: the middle of the
// picture, above the text box.
constexpr float kSTAGE_TAP_X = 0.5f;
constexpr float kSTAGE_TAP_Y = 0.78f;

// Free options cost nothing, an advertisement costs a little time, a paid one its price.
int BotCost(const VNSelectData& data) {
    if (data.PAY.NEED_QTY > 0)
        return 1000 + data.PAY.NEED_QTY;
    return data.AD ? 1 : 0;
}

UISelectSlot* BotPick(const std::vector<UISelectSlot*>& open, const std::string& choices) {
    if (open.empty())
        return nullptr;
    if (choices == "cheapest") {
        return *std::min_element(open.begin(), open.end(), [](UISelectSlot* a, UISelectSlot* b) {
            return BotCost(a->GetData()) < BotCost(b->GetData());
        });
    }
    if (choices == "random")
        return open[static_cast<std::size_t>(engine::randomSource().below(static_cast<int>(open.size())))];
    if (choices == "cover") {
        if (LobbyGame::s_CoverPick)
            if (UISelectSlot* pick = LobbyGame::s_CoverPick(open))
                return pick;
        static std::map<int, int> s_Turns;  // choice group -> times it came round
        int& turn = s_Turns[open.front()->GetData().GROUP_CODE];
        return open[static_cast<std::size_t>(turn++ % static_cast<int>(open.size()))];
    }
    return open.front();
}

}  // namespace

bool LobbyGame::BotStoryMove(const std::string& choices) {
    if (!StoryManager::HasInstance())
        return false;
    StoryManager* director = StoryManager::Instance();
    const auto state = director->State();
    if (state == StoryManager::kSTATE::Select) {
        // An open choice: one of the options that can be taken, by the policy.
        UISelect* select = GameManager::Instance()->GetObject<UISelect>();
        if (!select)
            return false;
        std::vector<UISelectSlot*> open;
        for (UISelectSlot* slot : select->CacheGameObject().getComponentsInChildren<UISelectSlot>())
            if (slot->CacheGameObject().activeInHierarchy())
                open.push_back(slot);
        UISelectSlot* pick = BotPick(open, choices);
        if (!pick)
            return false;
        pick->OnTouch();
        return true;
    }
    if (state != StoryManager::kSTATE::Talk && state != StoryManager::kSTATE::SelectTalk)
        return false;
    // A tap on the stage above the text box: it finishes the row's presentation or moves to the next row.
    // It goes in with the frame's input, so it reaches the game in a window as it does headless.
    engine::App* app = engine::App::current();
    if (!app)
        return false;
    const engine::ScreenSize screen = app->platform().screenSize();
    app->injectedInput().tap({screen.m_Width * kSTAGE_TAP_X, screen.m_Height * kSTAGE_TAP_Y});
    return true;
}
