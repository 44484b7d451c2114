// The look of the tour: the dimmed layer with its full-screen touch area, the place of lifted controls, and
// above them the pointing hand, the speech bubble and the skip button.
#include "engine/res/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/tutorial/tutorial_screens.h"
#include "game/screens/tutorial/ui_tutorial.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// Above the lobby, its top bar and navigation bar; the lobby character raised by the first step sits
// between the dimmed layer and the overlay.
constexpr int kDEPTH_TUTORIAL = 520;
constexpr int kDEPTH_OVERLAY = 530;
constexpr int kTEXT_SKIP = 5010;
constexpr int kBUBBLE_WIDTH = 580;
constexpr int kBUBBLE_HEIGHT = 150;

GameObject* BuildTutorial(GameObject* parent) {
    GameObject* root = GameObject::create("UITutorial", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TUTORIAL);
    auto* layer = root->addComponent<UITutorial>();

    GameObject* dim = Child(root, "Dim");
    AddSprite(dim, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0, 0, 0, 0.8f});
    GameObject* touch = Child(root, "TouchArea");
    AddButton(touch, 720, 1560, [layer] { layer->OnTouchTutorial(); });
    layer->m_BoxCollider = touch->getComponent<ui::TouchArea>();
    layer->m_RootOfTarget = Child(root, "Targets");

    GameObject* overlay = Child(root, "Overlay");
    overlay->addComponent<ui::Panel>()->setDepth(kDEPTH_OVERLAY);
    GameObject* bubble = Child(overlay, "TalkBox");
    AddSprite(bubble, "talk_box", kBUBBLE_WIDTH, kBUBBLE_HEIGHT, 1);
    layer->m_LabelOfTalkbox =
        KeepInBox(AddLabel(Child(bubble, "Text"), 28, kBUBBLE_WIDTH - 60, kBUBBLE_HEIGHT - 40, 2, kINK));
    layer->m_ObjectOfTalkBox = bubble;
    // The hand's art points up with its fingertip at the top edge; the table places it beside its target.
    GameObject* hand = Child(overlay, "Mouse");
    AddSprite(hand, "tutorial_hand", 96, 120, 3, ui::SpriteType::Simple);
    layer->m_ObjectOfMouse = hand;

    GameObject* skip = Child(overlay, "SkipButton", 270, 480);
    AddSprite(skip, "bt_gray", 170, 64, 4);
    KeepInBox(AddTextLabel(Child(skip, "Caption"), kTEXT_SKIP, 26, 150, 44, 5))
        ->setColor(engine::gfx::Color::white());
    AddButton(skip, 170, 64, [layer] { layer->OnTouchSkip(); });
    return root;
}

}  // namespace

namespace TutorialScreens {

void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_TUTORIAL, BuildTutorial);
}

}  // namespace TutorialScreens
