// A spoken line seen twice while it types: the speaker's mouth frames must differ between the two looks, and
// both looks go on the contact sheet.
#include <memory>
#include <string>

#include "app/tour/tour_stop.h"
#include "engine/core/game_object.h"
#include "engine/ui/texture_widget.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/lobby_game.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/character/ui_base_character_slot.h"
#include "game/stage/script/ui_base_script.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"

namespace {

// Frames between the two looks: half of the talking mouth's cycle.
constexpr int kLOOK_GAP_FRAMES = 7;

// The talking speaker's mouth as drawn now ("" when nobody on stage talks): which frames show.
std::string SpeakerMouth() {
    auto* characters = engine::GameObject::findFirst<UIBaseCharacter>();
    if (!characters)
        return {};
    for (auto* slot : characters->gameObject().getComponentsInChildren<UIBaseCharacterSlot>()) {
        if (!slot->IsActiveMouth() || !slot->m_RootOfMouth || !slot->m_RootOfMouth->activeInHierarchy())
            continue;
        std::string look;
        for (const auto* frame : slot->m_TextureOfMouth)
            look += frame && frame->enabled() && frame->gameObject().activeInHierarchy() ? "1" : "0";
        return look;
    }
    return {};
}

bool Typing() {
    auto* script = engine::GameObject::findFirst<UIBaseScript>();
    return script && script->GetIsScriptDirection();
}

struct Looks {
    int m_FirstFrame = -1;
    std::string m_First;
    bool m_Moved = false;
};

}  // namespace

std::vector<TourStop> SpeechStops() {
    TourStop stop;
    stop.m_Screen = "Story (a spoken line)";
    stop.m_Action = "tap until a character speaks, look twice while the line types";
    stop.m_Templates = {Constants::kPATH_UI_STORY_OPTION};
    stop.m_Ready = [](TourContext&, std::string& detail) {
        const auto state =
            StoryManager::HasInstance() ? StoryManager::Instance()->State() : StoryManager::kSTATE{};
        if (LobbyGame::StageScreen() == "Story" &&
            (state == StoryManager::kSTATE::Talk || state == StoryManager::kSTATE::SelectTalk))
            return true;
        detail = "no row takes taps";
        return false;
    };
    auto looks = std::make_shared<Looks>();
    stop.m_Act = [looks](TourContext&, std::string&) {
        *looks = Looks{};
        return LobbyGame::BotStoryMove();
    };
    stop.m_Check = [looks](TourContext& context, std::string& detail) {
        const std::string mouth = SpeakerMouth();
        if (mouth.empty() || !Typing()) {
            // Not a spoken line that types: finish it and go on to the next row.
            if (looks->m_FirstFrame < 0 && context.m_Frame % 20 == 0 && !Typing())
                LobbyGame::BotStoryMove();
            if (looks->m_FirstFrame >= 0)
                looks->m_FirstFrame = -1;  // the line ended between the looks: try the next one
            detail = "no character speaks yet";
            return false;
        }
        if (looks->m_FirstFrame < 0) {
            looks->m_FirstFrame = context.m_Frame;
            looks->m_First = mouth;
            if (context.m_Shoot)
                context.m_Shoot("Story (speaking, first look)");
            detail = "the speaker talks";
            return false;
        }
        if (context.m_Frame - looks->m_FirstFrame < kLOOK_GAP_FRAMES) {
            detail = "the speaker talks";
            return false;
        }
        if (context.m_Shoot)
            context.m_Shoot("Story (speaking, a moment later)");
        if (mouth == looks->m_First) {
            // Both looks fell on the same mouth frame: look again (the shots are taken anew).
            looks->m_FirstFrame = -1;
            detail = "the speaker's mouth did not move between the looks";
            return false;
        }
        detail = "the speaker's mouth moves while the line types";
        return true;
    };
    stop.m_ShotFrames = 0;
    return {stop};
}
