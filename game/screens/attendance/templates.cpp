// The look of the attendance popup, and the bot's move on it.
#include <memory>

#include "engine/res/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/screens/attendance/attendance_screens.h"
#include "game/screens/attendance/ui_attendance.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

constexpr int kDEPTH_ATTENDANCE = 470;
constexpr int kTEXT_TITLE = 7066;
constexpr int kTEXT_COLLECT = 7067;
constexpr int kTEXT_REWARD = 7068;

// Builds the object tree and hands the layer the widgets it must fill. The title and captions get
// fixed text numbers here; the comment, the quantity and the ad caption get their text in
// UIAttendance::Initialization.
GameObject* BuildAttendance(GameObject* parent) {
    GameObject* root = GameObject::create("UIAttendance", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ATTENDANCE);
    auto* layer = root->addComponent<UIAttendance>();
    AddDim(root);

    GameObject* body = Child(root, "Root");
    // Initialization switches this object off when there is nothing to offer. The dim is added to
    // the outer root, not to this one.
    layer->m_Root = body;
    // The same 432 x 720 as the constants in ui_attendance.cpp, which Initialization applies
    // again; change both together.
    layer->m_Character = AddPlain(Child(body, "Character", 0, 220), kWHITE, 432, 720, 1);
    AddSprite(Child(body, "Frame", 0, -260), "popup_frame", 620, 560, 2);
    GameObject* title = Child(body, "Title", 0, 10);
    AddSprite(title, "name_plate", 320, 72, 3);
    KeepInBox(AddTextLabel(title, kTEXT_TITLE, 30, 290, 56, 4))->setColor(kWHITE);

    layer->m_LabelOfComment = KeepInBox(AddLabel(Child(body, "Comment", 0, -100), 26, 540, 110, 3, kINK));

    GameObject* reward = Child(body, "Reward", 0, -215);
    AddSprite(reward, "plate_light", 300, 84, 3);
    KeepInBox(AddTextLabel(Child(reward, "Caption", -70, 0), kTEXT_REWARD, 22, 140, 40, 4))->setColor(kINK);
    AddAtlasSprite(Child(reward, "Icon", 30, 0), "Item", "200", 56, 56, 4);
    layer->m_LabelOfReward = AddLabel(Child(reward, "Qty", 100, 0), 30, 80, 44, 4, kINK);

    GameObject* confirm = Child(body, "ConfirmButton", -145, -340);
    AddSprite(confirm, "bt_purple", 260, 84, 3);
    KeepInBox(AddTextLabel(Child(confirm, "Caption"), kTEXT_COLLECT, 28, 230, 56, 4))->setColor(kWHITE);
    // The button holds the layer by plain pointer; both belong to the tree under this root.
    AddButton(confirm, 260, 84, [layer] { layer->OnTouchConfirm(); });

    // The button centres are 290 apart and each plate is 260 wide, which leaves a gap of 30.
    GameObject* ad = Child(body, "AdButton", 145, -340);
    AddSprite(ad, "bt_red", 260, 84, 3);
    AddSprite(Child(ad, "Icon", -95, 0), "ad_mark", 40, 40, 4, ui::SpriteType::Simple);
    layer->m_LabelOfAd = KeepInBox(AddLabel(Child(ad, "Caption", 20, 0), 26, 180, 56, 4, kWHITE));
    AddButton(ad, 260, 84, [layer] { layer->OnTouchAd(); });
    return root;
}

}  // namespace

namespace AttendanceScreens {

// Only hands over the builder under the popup's path; no popup is made here.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_ATTENDANCE, BuildAttendance);
}

void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    // Shared, so that copies of the action go on counting together; the count also carries over
    // from one popup to the next.
    auto visits = std::make_shared<int>(0);
    actions["UIAttendance"] = [visits](SLayer* top) {
        // The cast is unchecked: the caller must run this action only when the top layer is a
        // UIAttendance.
        auto* popup = static_cast<UIAttendance*>(top);
        // The count is tested before it grows: visits 0 and 2 take the ad, visits 1 and 3 the
        // plain reward.
        if ((*visits)++ % 2 == 0)
            popup->OnTouchAd();
        else
            popup->OnTouchConfirm();
        // Reports a move made as soon as the button handler returns, not when the claim is
        // answered.
        return true;
    };
}

}  // namespace AttendanceScreens
