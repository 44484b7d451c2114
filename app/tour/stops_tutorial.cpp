// The first-run tour over the lobby, opened again as a new player sees it after the prologue: every step is
// shot, every lifted control must come back under its own parent at its own place, and the server must hold
// the tutorial clear when the tour closes.
#include <cmath>
#include <memory>
#include <vector>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/game_object.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/tutorial/ui_tutorial.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;

// Frames a step stays on screen before its shot and the touch that moves on.
constexpr int kSTEP_FRAMES = 40;

struct Walk {
    struct Lifted {
        engine::Weak<engine::GameObject> m_Object;
        engine::Weak<engine::GameObject> m_Parent;
        int m_SiblingIndex = 0;
        engine::Vec3 m_Position;
    };
    std::vector<Lifted> m_Lifted;
    int m_Steps = 0;
    int m_Wait = 0;
};

// What was lifted and came back wrong, or "" when every control is back in its place.
std::string Misplaced(const Walk& walk) {
    for (const Walk::Lifted& lifted : walk.m_Lifted) {
        engine::GameObject* object = lifted.m_Object.get();
        if (!object)
            return "a lifted control is gone";
        const engine::Vec3 at = object->transform().position();
        const bool moved =
            std::abs(at.x - lifted.m_Position.x) > 1e-4f || std::abs(at.y - lifted.m_Position.y) > 1e-4f;
        if (object->parent() != lifted.m_Parent.get() || object->siblingIndex() != lifted.m_SiblingIndex ||
            moved)
            return object->name() + " is not back in its place";
    }
    return {};
}

}  // namespace

std::vector<TourStop> TutorialStops() {
    auto walk = std::make_shared<Walk>();
    TourStop stop;
    stop.m_Screen = "UITutorial";
    stop.m_Action = "open the first-run tour and touch through its steps";
    stop.m_Templates = {Constants::kPATH_UI_LOBBY, Constants::kPATH_UI_TUTORIAL};
    stop.m_Ready = [](TourContext&, std::string& detail) { return TourMoves::Shows("UILobby", detail); };
    stop.m_Act = [walk](TourContext&, std::string& detail) {
        *walk = {};
        if (!GameManager::Instance()->PushLayer(Constants::kPATH_UI_TUTORIAL, nullptr)) {
            detail = "the tour did not open";
            return false;
        }
        return true;
    };
    stop.m_Check = [walk](TourContext& context, std::string& detail) {
        UITutorial* tour = Live<UITutorial>();
        if (!tour) {
            const UserData* user = DataManager::Instance().GetUserData();
            if (!user || user->TUTORIAL == 0) {
                detail = "the tour closed without the server's clear";
                return false;
            }
            if (const std::string wrong = Misplaced(*walk); !wrong.empty()) {
                detail = wrong;
                return false;
            }
            detail = std::to_string(walk->m_Steps) + " steps, " + std::to_string(walk->m_Lifted.size()) +
                     " controls lifted and put back, the clear recorded";
            return true;
        }
        if (tour->IsClearing() || ++walk->m_Wait < kSTEP_FRAMES) {
            detail = "step " + std::to_string(tour->m_Index) + " on screen";
            return false;
        }
        walk->m_Wait = 0;
        ++walk->m_Steps;
        if (engine::GameObject* target = tour->ObjectTarget()) {
            walk->m_Lifted.push_back({target, tour->ParentTransform(), tour->TargetSiblingIndex(),
                                      target->transform().position()});
        }
        if (context.m_Shoot)
            context.m_Shoot("UITutorial step " + std::to_string(tour->m_Index));
        tour->OnTouchTutorial();
        detail = "touched step " + std::to_string(walk->m_Steps);
        return false;
    };
    // The lobby's arrival banners come again when the tour closes: passed by with the back key.
    stop.m_Left = [](TourContext& context, std::string& detail) {
        if (TourMoves::PassArrivalBanners(context.m_Frame, 20)) {
            detail = "the arrival banners show";
            return false;
        }
        return TourMoves::Shows("UILobby", detail);
    };
    return {stop};
}
