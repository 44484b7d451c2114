// The look of the missions panel and its exchange popup.
#include "engine/res/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/mission/mission_screens.h"
#include "game/screens/mission/ui_mission.h"
#include "game/screens/mission/ui_mission_change.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// The exchange popup opens over the missions panel, so its panel depth has to stay the higher of
// the two.
constexpr int kDEPTH_MISSION = 105;
constexpr int kDEPTH_CHANGE = 420;
constexpr int kTEXT_TITLE = 20032;
constexpr int kTEXT_CHANGE = 7060;
constexpr int kTEXT_SHORTEN_AD = 7061;
constexpr int kTEXT_SHORTEN_CASH = 7062;
constexpr int kTEXT_ASK_CHANGE = 7063;
constexpr int kTEXT_CHANGE_CASH = 7064;
constexpr int kTEXT_CHANGE_AD = 7065;

// A raised button with a caption line and, under it, an icon and a value label; returns the value label.
ui::Label* IconButton(GameObject* parent, const char* name, float x, float y, const char* sprite,
                      int textCode, int depth, std::function<void()> onClick, bool isGem) {
    // The background takes the given depth and the caption, icon and value take depth + 1, so a
    // caller must leave both levels free of other widgets in the same spot.
    GameObject* button = Child(parent, name, x, y);
    AddSprite(button, sprite, 270, 120, depth);
    AddCaption(Child(button, "Caption", 0, 24), textCode, 26, 240, 40, depth + 1, kWHITE);
    GameObject* icon = Child(button, "Icon", -40, -22);
    if (isGem)
        AddAtlasSprite(icon, "Item", "200", 44, 44, depth + 1);
    else
        AddSprite(icon, "ad_mark", 40, 40, depth + 1, ui::SpriteType::Simple);
    // The value label is created without text. The caller stores it in a field of its layer, which
    // writes the price or the ad countdown into it later.
    ui::Label* value = AddLabel(Child(button, "Value", 60, -22), 26, 130, 40, depth + 1, kWHITE);
    value->setAlign(ui::TextAlign::Left);
    AddButton(button, 270, 120, std::move(onClick));
    return value;
}

// Builds the object tree of the panel and hands its widgets to the UIMission component through
// public fields. Nothing is drawn from user data here; UIMission::Initialization does that. The
// click handlers hold a plain pointer to the layer, which sits on the root above the buttons.
GameObject* BuildMission(GameObject* parent) {
    GameObject* root = GameObject::create("UIMission", parent);
    // The panel is shifted by the negated strip position of the Patrol slot: a StripX of 720 would
    // put it at x = -720.
    root->transform().setLocalPosition({-UILobbyNav::StripX(UILobbyNav::kSTATE::Patrol), 0, 0});
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_MISSION);
    // The component has to exist before the widgets, because the lines below store them in its
    // fields and capture it in the click handlers.
    auto* layer = root->addComponent<UIMission>();
    AddSprite(root, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0.86f, 0.9f, 0.93f, 1});

    GameObject* title = Child(root, "Title", 0, 440);
    AddSprite(title, "name_plate", 320, 76, 2);
    AddCaption(title, kTEXT_TITLE, 32, 290, 56, 3, kWHITE);

    AddSprite(Child(root, "Card", 0, 20), "popup_frame", 640, 740, 1);
    // The flash shares the centre of the location picture but lies one depth below it. It is shown
    // in Prepare and hidden in the other two states.
    GameObject* flash = Child(root, "Flash", 0, 240);
    AddSprite(flash, "select_hint", 300, 180, 2);
    layer->m_Flash = flash;
    // The height 128 equals UIMission::kLOCATION_MAX_HEIGHT, to which DrawMissionInfo shrinks
    // taller pictures; change the two together.
    layer->m_Location = AddPlain(Child(root, "Location", 0, 240), kWHITE, 240, 128, 3);
    layer->m_ToolLeft = Child(root, "ToolLeft", -200, 240);
    AddSprite(layer->m_ToolLeft, "ic_timer", 56, 56, 3, ui::SpriteType::Simple);
    layer->m_ToolRight = Child(root, "ToolRight", 200, 240);
    AddSprite(layer->m_ToolRight, "ic_timer", 56, 56, 3, ui::SpriteType::Simple);

    layer->m_LabelOfState = KeepInBox(AddLabel(Child(root, "State", 0, 120), 28, 560, 80, 3, kINK));
    // This label has two uses: the clock while the mission runs, and the mission's name before the
    // start and after the end.
    layer->m_LabelOfRemainTime = KeepInBox(AddLabel(Child(root, "RemainTime", 0, 40), 40, 560, 60, 3, kINK));
    GameObject* gauge = Child(root, "Gauge", 0, -30);
    AddSprite(gauge, "plate_dark", 520, 36, 2);
    // The Filled type goes with setFillAmount, by which the panel moves the gauge. The dark plate
    // behind is 20 units wider and 16 higher, which leaves a rim around the bar.
    layer->m_Gauge = AddSprite(Child(gauge, "Fill"), "white", 500, 20, 3, ui::SpriteType::Filled);
    layer->m_Gauge->setColor({0.722f, 0.263f, 0.31f, 1});

    GameObject* confirm = Child(root, "ConfirmButton", 0, -140);
    // The root of the button is stored, not just its sprite, so that switching it off removes
    // picture, caption and click area together.
    layer->m_RootOfConfirm = confirm;
    AddSprite(confirm, "bt_red", 320, 92, 3);
    // No text code is given because the caption changes with the state: start in Prepare, confirm
    // in Finish.
    layer->m_LabelOfConfirm = KeepInBox(AddLabel(Child(confirm, "Caption"), 30, 290, 60, 4, kWHITE));
    AddButton(confirm, 320, 92, [layer] { layer->OnTouchConfirm(); });

    GameObject* change = Child(root, "ChangeButton", 0, -250);
    layer->m_RootOfChange = change;
    AddSprite(change, "bt_purple", 300, 80, 3);
    AddCaption(Child(change, "Caption"), kTEXT_CHANGE, 28, 270, 56, 4, kWHITE);
    AddButton(change, 300, 80, [layer] { layer->OnTouchChange(); });

    // This row covers part of the area of the confirm and change buttons. That works because the
    // Draw methods show the row only in progress, when both of those buttons are hidden; a new
    // state must keep them apart.
    GameObject* reduction = Child(root, "Reduction", 0, -170);
    layer->m_RootOfReduction = reduction;
    layer->m_LabelOfAdTime = IconButton(
        reduction, "AdButton", -145, 0, "bt_purple", kTEXT_SHORTEN_AD, 3,
        [layer] { layer->OnTouchReductionWithAd(); }, false);
    // Filled once in UIMission::Initialization, unlike the ad label beside it, which is rewritten
    // as the wait runs down.
    layer->m_LabelOfReductionPrice = IconButton(
        reduction, "CashButton", 145, 0, "bt_red", kTEXT_SHORTEN_CASH, 3,
        [layer] { layer->OnTouchReductionWithCash(); }, true);
    return root;
}

// Builds the exchange popup in the same way: the layer first, then the dimmed backdrop, the frame
// and the two paying buttons, whose value labels go into the layer's fields.
GameObject* BuildMissionChange(GameObject* parent) {
    GameObject* root = GameObject::create("UIMissionChange", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_CHANGE);
    auto* layer = root->addComponent<UIMissionChange>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 640, 440, 1);
    KeepInBox(AddTextLabel(Child(root, "Message", 0, 110), kTEXT_ASK_CHANGE, 30, 520, 90, 2))->setColor(kINK);
    layer->m_LabelOfAd = IconButton(
        root, "AdButton", -142, -40, "bt_purple", kTEXT_CHANGE_AD, 2, [layer] { layer->OnTouchAd(); }, false);
    layer->m_LabelOfPrice = IconButton(
        root, "CashButton", 142, -40, "bt_red", kTEXT_CHANGE_CASH, 2, [layer] { layer->OnTouchCash(); },
        true);
    GameObject* close = Child(root, "CloseButton", 280, 180);
    AddSprite(close, "close_mark", 56, 56, 3, ui::SpriteType::Simple);
    // The click area of 70 is larger than the mark of 56, which makes the small cross easier to
    // hit. It calls the layer's escape handler, so closing by the cross plays the same sound and
    // pops the popup the same way.
    AddButton(close, 70, 70, [layer] { layer->OnEscapeEvent(); });
    return root;
}

}  // namespace

namespace MissionScreens {

// The paths are the keys under which the layers are opened: UIMission::OnTouchChange pushes
// kPATH_UI_MISSION_CHANGE, so the registration has to come before that.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_MISSION, BuildMission);
    engine::Resources::registerTemplate(Constants::kPATH_UI_MISSION_CHANGE, BuildMissionChange);
}

}  // namespace MissionScreens
