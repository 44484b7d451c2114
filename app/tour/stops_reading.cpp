// The reading rows of the settings: the text size and speed stepped on (the buttons name the new values),
// read-aloud switched on (or, without a speech engine, shown unavailable), then everything put back.
#include <string>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/ui/label.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/setting/ui_setting_reading.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/tables/constants.h"
#include "game/tables/text_manager.h"

namespace {

using TourMoves::Live;
using kSIZE = ReadingSettings::kSIZE;
using kSPEED = ReadingSettings::kSPEED;

// Looked up anew on each use, so no pointer is kept across a closed screen. Null means that the
// settings are not open or hold no reading rows.
UISettingReading* Rows() {
    UISetting* setting = Live<UISetting>();
    return setting ? setting->gameObject().getComponentInChildren<UISettingReading>() : nullptr;
}

// Used as a ready condition that also does the work of getting there: each call either finds the
// settings open or takes at most one step towards them, and a later call sees the result.
bool OpenSetting(TourContext& context, std::string& detail) {
    if (TourMoves::Shows("UISetting", detail))
        return true;
    // The story stops end in the episode list: back to the lobby, its arrival banners passed by.
    std::string ignored;
    // Nothing is pressed while a banner is being passed. Otherwise a press goes out only every
    // 30th frame, so that a screen has time to change first.
    if (TourMoves::PassArrivalBanners(context.m_Frame) || context.m_Frame % 30 != 0)
        return false;
    // These lookups write to ignored, so detail keeps the message about the settings, which is
    // what the stop is waiting for.
    if (TourMoves::Shows("UILobby", ignored))
        TourMoves::Press(Live<UITopBar>(), "Setting", ignored);
    else if (TourMoves::Shows("UIEpisode", ignored))
        TourMoves::Back();
    return false;
}

std::string Local(int code) {
    return TextManager::Instance()->GetLocalText(code);
}

// Sets no m_Leave: the settings stay open with the changed values for the read-aloud stop, which
// puts them back.
TourStop SizeAndSpeed() {
    TourStop stop;
    stop.m_Screen = "UISetting (reading)";
    stop.m_Action = "press TextSizeButton and TextSpeedButton";
    stop.m_Templates = {Constants::kPATH_UI_SETTING};
    stop.m_Ready = OpenSetting;
    // The speed button is pressed only if the size press succeeded, so detail keeps the message of
    // the press that failed.
    stop.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UISetting>(), "Default/AOS/Reading/TextSizeButton", detail) &&
               TourMoves::Press(Live<UISetting>(), "Default/AOS/Reading/TextSpeedButton", detail);
    };
    stop.m_Check = [](TourContext&, std::string& detail) {
        UISettingReading* rows = Rows();
        ReadingSettings& settings = ReadingSettings::Instance();
        if (!rows || !rows->m_LabelOfTextSize || !rows->m_LabelOfTextSpeed) {
            detail = "the settings show no reading rows";
            return false;
        }
        // The names are consecutive text codes, so the enum value is the offset from the first
        // one. Reordering kSIZE or kSPEED without the texts would make this look for the wrong
        // word.
        const std::string large = Local(UISettingReading::kTEXT_SIZE_NAMES + static_cast<int>(kSIZE::Large));
        const std::string fast = Local(UISettingReading::kTEXT_SPEED_NAMES + static_cast<int>(kSPEED::Fast));
        // Both the stored values and the labels must have changed. One press each has to lead to
        // Large and Fast, so the stop relies on starting one step before them. The name is
        // searched for within the label, which may hold other text around it.
        if (settings.Size() != kSIZE::Large || settings.Speed() != kSPEED::Fast ||
            rows->m_LabelOfTextSize->text().find(large) == std::string::npos ||
            rows->m_LabelOfTextSpeed->text().find(fast) == std::string::npos) {
            detail = "the rows read \"" + rows->m_LabelOfTextSize->text() + "\" and \"" +
                     rows->m_LabelOfTextSpeed->text() + "\"";
            return false;
        }
        detail = "\"" + rows->m_LabelOfTextSize->text() + "\", \"" + rows->m_LabelOfTextSpeed->text() +
                 "\" stored";
        return true;
    };
    return stop;
}

// Sets no m_Ready of its own and presses inside the settings that the stop before it left open.
TourStop ReadAloudSwitch() {
    TourStop stop;
    stop.m_Screen = "UISetting (read aloud)";
    stop.m_Action = "press ReadAloudButton";
    stop.m_Templates = {Constants::kPATH_UI_SETTING};
    stop.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UISetting>(), "Default/AOS/Reading/ReadAloudButton", detail);
    };
    stop.m_Check = [](TourContext&, std::string& detail) {
        UISettingReading* rows = Rows();
        if (!rows || !rows->m_RootOfCheckReadAloud) {
            detail = "the settings show no read-aloud switch";
            return false;
        }
        // Without a speech engine a stored "on" stays stored, but nothing speaks and no mark shows.
        const bool available = ReadAloud::Instance().IsAvailable();
        const bool active = ReadAloud::Instance().IsActive();
        const bool marked = rows->m_RootOfCheckReadAloud->activeSelf();
        // Switch and mark must both equal the engine's availability. With an engine both have to
        // be on; without one both have to be off, and a mark shown there fails the check.
        if (active != available || marked != available) {
            detail = std::string("read-aloud is ") + (active ? "on" : "off") + (marked ? ", marked," : "") +
                     " with the speech engine " + (available ? "installed" : "missing");
            return false;
        }
        detail = available ? "read-aloud on, its check mark shown"
                           : "no speech engine: shown unavailable, left off";
        return true;
    };
    // Everything back as it was: size and speed step round to Normal, read-aloud off, the screen closed.
    stop.m_Leave = [](TourContext&, std::string& detail) {
        UISettingReading* rows = Rows();
        if (!rows) {
            detail = "the settings are not open";
            return false;
        }
        // The handlers are called directly until the value is Normal again. The loops end because
        // the values step round, and they do nothing if it is Normal already. A handler that
        // stopped at its last value would hang the tour here.
        while (ReadingSettings::Instance().Size() != kSIZE::Normal)
            rows->OnTouchTextSize();
        while (ReadingSettings::Instance().Speed() != kSPEED::Normal)
            rows->OnTouchTextSpeed();
        // The handler works as a switch, so calling it while read-aloud is off would turn it on.
        if (ReadAloud::Instance().IsActive())
            rows->OnTouchReadAloud();
        // The screen is closed last, because the calls above need its rows.
        TourMoves::Back();
        return true;
    };
    stop.m_Left = [](TourContext&, std::string& detail) { return TourMoves::Shows("UILobby", detail); };
    return stop;
}

}  // namespace

// The order matters: the first stop opens the settings and leaves them open, the second uses them,
// restores the values and closes the screen.
std::vector<TourStop> ReadingStops() {
    return {SizeAndSpeed(), ReadAloudSwitch()};
}
