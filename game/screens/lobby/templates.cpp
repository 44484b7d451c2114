// The look of the lobby: the strip and the lobby proper, the navigation bar, the lobby character, the top
// bar and the name input.
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/label_text.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/frame/fixed_position.h"
#include "game/screens/lobby/lobby_templates.h"
#include "game/screens/lobby/ui_input_name.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

constexpr int kDEPTH_LOBBY = 100;
constexpr int kDEPTH_NAV = 300;
constexpr int kDEPTH_TOP_BAR = 310;
constexpr int kDEPTH_INPUT_NAME = 450;
// Character codes run from 1 to this number, and BuildLobbyCharacter makes one view for each.
constexpr int kCHARACTER_COUNT = 5;
constexpr int kTEXT_EPISODES = 20049;
constexpr int kTEXT_OPENING_SOON = 20090;
// The game area's top and bottom edges where the lobby's anchored parts sit.
constexpr float kTOP_EDGE = 640;
// The two edges make the game area 1280 high. The backgrounds here are 1560 high, which is 140
// more at the top and at the bottom, so a taller screen shows no bare strip.
constexpr float kBOTTOM_EDGE = -640;

// On a taller or wider screen than the game area the part moves to the screen's edge.
void HoldToEdge(GameObject* part, FixedPosition::kTYPE edge) {
    part->addComponent<FixedPosition>()->m_Type = edge;
}

// A round icon button of the lobby's side with its caption on a dark tag under it.
constexpr int kSIDE_SIZE = 88;
// The icon spans -32 to 56 and the tag -57 to -23, so they overlap by 9; the tag's higher depth
// puts it in front. Only the look is made here. The caller adds a touch box of 88 x 118, which
// reaches from -59 to 59 and so covers icon and tag together.
void SideButton(GameObject* button, const char* icon, int captionText) {
    AddSprite(Child(button, "Icon", 0, 12), icon, kSIDE_SIZE, kSIDE_SIZE, 1, ui::SpriteType::Simple);
    GameObject* tag = Child(button, "Tag", 0, -40);
    AddSprite(tag, "plate_dark", 116, 34, 2);
    KeepInBox(AddTextLabel(Child(tag, "Caption"), captionText, 20, 108, 28, 3))
        ->setColor(engine::gfx::Color::white());
}

// A stand-in for each side panel whose screen this build does not have: the panel's name and a line.
void BuildPanelPlaceholders(UILobby* layer, GameObject* strip) {
    const int captions[] = {20032, 20033, 0, 20035, 20036};
    for (int state = 0; state < 5; ++state) {
        if (captions[state] == 0)
            continue;
        // StripX is where the strip stands when that state is in view, so the panel takes the
        // opposite offset. With a StripX of 720 the panel sits at -720 inside the strip, and the
        // two add up to 0, the middle of the screen.
        const float x = -UILobbyNav::StripX(static_cast<UILobbyNav::kSTATE>(state));
        GameObject* panel = Child(strip, "Placeholder_" + std::to_string(state), x, 0);
        panel->addComponent<ui::Panel>()->setDepth(kDEPTH_LOBBY + 5);
        AddSprite(panel, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0.89f, 0.93f, 0.95f, 1});
        AddSprite(Child(panel, "Card", 0, 40), "popup_frame", 520, 360, 1);
        KeepInBox(AddTextLabel(Child(panel, "Title", 0, 120), captions[state], 40, 460, 60, 2));
        KeepInBox(AddTextLabel(Child(panel, "Line", 0, 10), kTEXT_OPENING_SOON, 28, 460, 80, 2));
        // Hidden until ShowPanelPlaceholder picks its state. UILobby::Initialization destroys the
        // ones whose real screen has a registered template.
        panel->setActive(false);
        layer->m_PanelPlaceholders[static_cast<size_t>(state)] = panel;
    }
}

GameObject* BuildLobby(GameObject* parent) {
    GameObject* root = GameObject::create("UILobby", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_LOBBY);
    auto* layer = root->addComponent<UILobby>();
    GameObject* strip = Child(root, "Strip");
    layer->m_Strip = strip;

    GameObject* proper = Child(strip, "Lobby");
    AddSprite(proper, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0.93f, 0.9f, 0.84f, 1});
    GameObject* drag = Child(proper, "DragArea");
    AddBlocker(drag);
    // The button reports press and release rather than a click, because UILobby::OnPress acts on
    // the release that ends a drag.
    drag->addComponent<ui::Button>()->addOnPress([layer](bool pressed) { layer->OnPress(pressed); });
    layer->m_DragArea = drag;

    GameObject* anchor = Child(proper, "CharacterAnchor", 0, -80);
    // The character is not part of this template: Initialization takes it from the pool and hangs
    // it on this anchor.
    layer->m_CharacterAnchor = &anchor->transform();
    GameObject* touchCharacter = Child(proper, "Character", 0, 0);
    // The touch box for the character belongs to the lobby, so the pooled character needs none of
    // its own and touches go through the layer.
    AddButton(touchCharacter, 420, 800, [layer] { layer->OnTouchCharacter(); });

    GameObject* particles = Child(proper, "Particles");
    layer->m_Particles = particles;

    GameObject* gui = Child(proper, "GUI");
    layer->m_RootOfGUI = gui;
    // A panel of its own lifts the buttons over the character, and switching this one object off
    // hides them all, as ShowMainButton does.
    gui->addComponent<ui::Panel>()->setDepth(kDEPTH_LOBBY + 2);
    // The parts held to the screen's edges each have their own object, so that anchoring can go on them.
    GameObject* top = Child(gui, "AnchorTop", 0, kTOP_EDGE);
    GameObject* bottom = Child(gui, "AnchorBottom", 0, kBOTTOM_EDGE);
    HoldToEdge(top, FixedPosition::kTYPE::Top);
    HoldToEdge(bottom, FixedPosition::kTYPE::Bottom);

    // Bottom right, above the navigation bar: the story button with its reward line under it.
    GameObject* story = Child(bottom, "StoryButton", 220, 310);
    AddSprite(story, "bt_purple", 220, 150, 1);
    AddButton(story, 220, 150, [layer] { layer->OnTouchChapter(); });
    // Five looks share one button and one handler. Their order is the order of m_StoryButtons,
    // which UpdateStoryButton compares with the kSTORY_BUTTON values, so a name moved here would
    // show the wrong look.
    const char* names[] = {"Episode", "Critical", "Ending", "HiddenEnding", "Special"};
    for (int i = 0; i < 5; ++i) {
        GameObject* look = Child(story, names[i]);
        AddTextLabel(Child(look, "Caption", 0, 45), kTEXT_EPISODES, 24, 200, 36, 3)
            ->setColor(engine::gfx::Color::white());
        layer->m_StoryButtons[static_cast<size_t>(i)] = look;
        // Only the episode look carries a number. Its digits are 40 wide and stand 44 apart,
        // leaving a gap of 4; the zeros are replaced by UpdateStoryButton.
        if (i == 0) {
            layer->m_EpisodeDigits[0] =
                AddSprite(Child(look, "Digit10", -22, -10), "imagefont_0", 40, 56, 3, ui::SpriteType::Simple);
            layer->m_EpisodeDigits[1] =
                AddSprite(Child(look, "Digit1", 22, -10), "imagefont_0", 40, 56, 3, ui::SpriteType::Simple);
        } else {
            AddSprite(Child(look, "Mark", 0, -10), i == 1 ? "flag_what" : "flag_check", 56, 56, 3,
                      ui::SpriteType::Simple);
        }
        // One look is on from the start, so the button is not blank when there is no next episode
        // to choose a look by.
        look->setActive(i == 0);
    }
    // The label is put on the plate's own object, so when UpdateStoryButton switches the label's
    // object off the plate goes with it. The plate's lower edge is 190 above the screen's edge, 70
    // clear of the 120 high navigation bar.
    GameObject* reward = Child(story, "MainReward", 0, -100);
    AddSprite(reward, "name_plate", 260, 40, 2);
    layer->m_LabelOfMainReward = AddLabel(reward, 22, 240, 32, 3, engine::gfx::Color::white());
    KeepInBox(layer->m_LabelOfMainReward);

    // Top left, under the top bar: mail, offerwall and the row of offer icons.
    GameObject* mail = Child(top, "MailButton", -290, -170);
    SideButton(mail, "ic_mail", 20009);
    AddButton(mail, kSIDE_SIZE, kSIDE_SIZE + 30, [layer] { layer->OnTouchMail(); });
    GameObject* newMail = Child(mail, "New", 36, 40);
    AddSprite(newMail, "new_mark", 30, 30, 3, ui::SpriteType::Simple);
    layer->m_RootOfNewMail = newMail;
    // UpdateNewMail turns the mark on when there is mail to collect.
    newMail->setActive(false);

    // The column of offer icons under the mail button, laid out again by UpdatePackageGrid when an icon
    // comes or goes.
    GameObject* offers = Child(top, "PackageGrid", -290, -300);
    auto* grid = offers->addComponent<ui::Grid>();
    grid->settings().m_Arrangement = ui::GridArrangement::Vertical;
    grid->settings().m_CellWidth = 120;
    // A cell of 120 x 130 holds one side button with its 118 high touch box and leaves 12 between
    // neighbours.
    grid->settings().m_CellHeight = 130;
    layer->m_PackageGrid = grid;
    GameObject* offer = Child(offers, "OfferwallButton");
    SideButton(offer, "ic_free_charge", 1004);
    AddButton(offer, kSIDE_SIZE, kSIDE_SIZE + 30, [layer] { layer->OnTouchOfferwall(); });
    GameObject* sale = Child(offer, "Sale", 36, 40);
    AddSprite(sale, "ad_mark", 32, 32, 3, ui::SpriteType::Simple);
    layer->m_RootOfOfferSale = sale;
    // UILobby::Show sets this mark each time it runs to its end, by whether an offerwall event is
    // on.
    sale->setActive(false);

    BuildPanelPlaceholders(layer, strip);
    return root;
}

// Builds the bar from parallel arrays of names, icons, captions and handlers. Entry i of each
// belongs to the same button, and the buttons are pushed into lobbyButtons in that order, so a new
// or moved entry has to change in all of them and in the lock and new-mark tests below.
GameObject* BuildLobbyNav(GameObject* parent) {
    GameObject* root = GameObject::create("UILobbyNav", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_NAV);
    auto* layer = root->addComponent<UILobbyNav>();
    // Held to the bottom edge: its own object, so that anchoring can go on it.
    GameObject* bar = Child(root, "Bar", 0, kBOTTOM_EDGE + 60);
    // The bar's centre is 60 above the bottom edge and the bar is 120 high, so it stands exactly
    // on the edge.
    HoldToEdge(bar, FixedPosition::kTYPE::Bottom);
    AddSprite(bar, "nav_bar", 720, 120, 0);
    const char* names[] = {"Patrol", "Wardrobe", "Lobby", "Room", "Diary"};
    const char* icons[] = {"ic_nav_mission", "ic_nav_wardrobe", "ic_nav_lobby", "ic_nav_room",
                           "ic_nav_diary"};
    const int captions[] = {20032, 20033, 20034, 20035, 20036};
    std::function<void()> handlers[] = {[layer] { layer->OnTouchPatrol(); },
                                        [layer] { layer->OnTouchWardrove(); },
                                        [layer] { layer->OnTouchLobby(); }, [layer] { layer->OnTouchRoom(); },
                                        [layer] { layer->OnTouchDiary(); }};
    for (int i = 0; i < 5; ++i) {
        // Five buttons share the 720 wide bar at 144 each, with centres at -288, -144, 0, 144 and
        // 288. The touch boxes are 136 wide, which leaves 8 between two neighbours.
        GameObject* object = Child(bar, names[i], -288.0f + 144.0f * static_cast<float>(i), 0);
        auto* button = object->addComponent<LobbyNavButton>();
        button->m_Selected = Child(object, "Selected", 0, 0);
        AddSprite(button->m_Selected, "nav_tab_on", 132, 104, 1);
        button->m_Sprite =
            AddSprite(Child(object, "Icon", 0, 14), icons[i], 56, 56, 2, ui::SpriteType::Simple);
        button->m_Label = AddTextLabel(Child(object, "Caption", 0, -32), captions[i], 22, 124, 30, 3);
        KeepInBox(button->m_Label);
        // Off: the icon and caption dim to mist, which keeps 4.5:1 on the navy bar.
        button->m_SpriteDeselectColor = {0.72f, 0.76f, 0.82f, 1};
        button->m_LabelDeselectColor = {0.72f, 0.76f, 0.82f, 1};
        // The wardrobe (1) and the lobby (2) get no lock object, so code that goes over all the
        // buttons has to test m_Lock before using it.
        if (i != 1 && i != 2) {
            button->m_Lock = Child(object, "Lock", 34, 30);
            AddSprite(button->m_Lock, "lock", 34, 34, 4, ui::SpriteType::Simple);
        }
        // Only the first button has a new mark, and it starts switched off.
        if (i == 0) {
            button->m_New = Child(object, "New", 48, 40);
            AddSprite(button->m_New, "new_mark", 28, 28, 4, ui::SpriteType::Simple);
            button->m_New->setActive(false);
        }
        AddButton(object, 136, 104, handlers[i]);
        layer->lobbyButtons.push_back(button);
    }
    return root;
}

// Builds one pooled object that holds a view for each character, of which none is active at first,
// and a speech bubble shared by all of them. UILobby puts it under the anchor and gives it its
// depth when the lobby is shown.
GameObject* BuildLobbyCharacter(GameObject* parent) {
    GameObject* root = GameObject::create("UILobbyCharacter", parent);
    auto* character = root->addComponent<UILobbyCharacter>();
    character->m_RootPanel = root->addComponent<ui::Panel>();
    character->m_RootPanel->setDepth(kDEPTH_LOBBY + 1);
    for (int code = 1; code <= kCHARACTER_COUNT; ++code) {
        // The views are stored in code order, so the character with code 1 is at index 0 of
        // m_Subs.
        GameObject* view = Child(root, "Char_" + std::to_string(code));
        auto* sub = view->addComponent<UILobbyCharacterSub>();
        GameObject* costume = Child(view, "Costume");
        sub->m_Costume = costume->addComponent<ui::TextureWidget>();
        sub->m_Costume->setSize(720, 1200);
        // The lobby pictures are 720 x 1200 with the head centred 250 below their top.
        GameObject* face = Child(costume, "Expression", 0, 350);
        sub->m_Expression = face->addComponent<ui::TextureWidget>();
        sub->m_Expression->setDepth(1);
        sub->m_EyeBlink = Child(costume, "EyeBlink", 0, 340);
        view->setActive(false);
        character->m_Subs.push_back(sub);
    }
    GameObject* talk = Child(root, "Talk", 120, 420);
    character->m_TalkPanel = talk->addComponent<ui::Panel>();
    character->m_TalkPanel->setDepth(kDEPTH_LOBBY + 3);
    // The bubble starts transparent rather than inactive, so raising the panel's alpha is enough
    // to show it.
    character->m_TalkPanel->setAlpha(0);
    AddSprite(talk, "talk_box", 380, 130, 0);
    character->m_TalkLabel = AddLabel(Child(talk, "Text"), 24, 340, 110, 1);
    return root;
}

GameObject* BuildTopBar(GameObject* parent) {
    GameObject* root = GameObject::create("UITopbar", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TOP_BAR);
    auto* layer = root->addComponent<UITopBar>();
    // Held to the top edge: its own object, so that anchoring can go on it.
    GameObject* bar = Child(root, "Bar", 0, kTOP_EDGE - 50);
    HoldToEdge(bar, FixedPosition::kTYPE::Top);
    AddSprite(bar, "topbar_bg", 720, 90, 0);
    // One row for each counter. The pointers to the layer's fields let a single loop build all
    // three and still store each label and marker in its own field.
    struct Slot {
        const char* m_Name;
        const char* m_Icon;
        float m_X;
        ui::Label** m_Label;
        GameObject** m_Anchor;
        std::function<void()> m_OnTouch;
    };
    // With plates 170 wide, the slots span -335 to -165, -145 to 25 and 45 to 215. That leaves 20
    // between them and 53 before the setting button, whose left edge is at 268.
    Slot slots[] = {{"Ticket", "episode_ticket", -250, &layer->m_LabelOfTicket, &layer->m_AnchorOfTicket,
                     [layer] { layer->OnTouchTicket(); }},
                    {"Hint", "hint_button", -60, &layer->m_LabelOfHint, &layer->m_AnchorOfHint,
                     [layer] { layer->OnTouchHint(); }},
                    {"Cash", "episode_jem", 130, &layer->m_LabelOfCash, &layer->m_AnchorOfCash,
                     [layer] { layer->OnTouchCash(); }}};
    for (Slot& slot : slots) {
        GameObject* object = Child(bar, slot.m_Name, slot.m_X, 0);
        AddSprite(object, "plate_light", 170, 56, 1);
        AddSprite(Child(object, "Icon", -60, 0), slot.m_Icon, 44, 44, 2, ui::SpriteType::Simple);
        GameObject* count = Child(object, "Count", 20, 0);
        *slot.m_Label = AddLabel(count, 26, 110, 40, 2, kINK);
        KeepInBox(*slot.m_Label);
        // The change marker rises from under the count.
        *slot.m_Anchor = Child(count, "Direction");
        // The whole plate takes the touch, not just the icon.
        AddButton(object, 170, 56, slot.m_OnTouch);
    }
    GameObject* setting = Child(bar, "Setting", 300, 0);
    AddSprite(setting, "ic_setting", 64, 64, 1, ui::SpriteType::Simple);
    AddButton(setting, 64, 64, [layer] { layer->OnTouchSetting(); });
    return root;
}

// Builds the name input with two ways to submit, the button and the text field's own submit. Both
// end in OnTouchSubmit, so the check of the name and the question to the player are the same for
// each.
GameObject* BuildInputName(GameObject* parent) {
    GameObject* root = GameObject::create("UIInputName", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_INPUT_NAME);
    auto* layer = root->addComponent<UIInputName>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 600, 380, 1);
    // The rule wraps inside the frame in every language (the English one takes two lines).
    KeepInBox(AddTextLabel(Child(root, "Rule", 0, 110), UIInputName::kTEXT_INVALID, 24, 520, 80, 2, true));
    GameObject* field = Child(root, "Input", 0, 20);
    AddSprite(field, "plate_light", 440, 70, 2);
    ui::Label* text = AddLabel(Child(field, "Text"), 30, 420, 60, 3, kINK);
    field->addComponent<ui::TouchArea>()->setBox({0, 0}, {440, 70});
    auto* input = field->addComponent<ui::TextInputField>();
    input->setLabel(text);
    // The limit counts what is typed, spaces included, because the name is trimmed only later, in
    // ValidName.
    input->setCharacterLimit(12);
    layer->m_Input = input;
    GameObject* submit = Child(root, "SubmitButton", 0, -110);
    AddSprite(submit, "bt_purple", 240, 84, 2);
    AddTextLabel(Child(submit, "Caption"), 1000, 30, 220, 60, 3, true)->setColor(engine::gfx::Color::white());
    // The value is read when the button is pressed, so it is the text as it stands then.
    AddButton(submit, 240, 84, [layer, input] { layer->OnTouchSubmit(input->value()); });
    input->addOnSubmit([layer](const std::string& value) { layer->OnTouchSubmit(value); });
    return root;
}

}  // namespace

// Ties each resource path to the function that builds it. This must be done before a lobby is
// initialised, since UILobby pushes the bars and creates the pooled character by these paths.
void RegisterLobbyTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_LOBBY, BuildLobby);
    engine::Resources::registerTemplate(Constants::kPATH_UI_LOBBY_NAV, BuildLobbyNav);
    engine::Resources::registerTemplate(Constants::kPATH_UI_LOBBY_CHARACTER, BuildLobbyCharacter);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TOPBAR, BuildTopBar);
    engine::Resources::registerTemplate(Constants::kPATH_UI_INPUT_NAME, BuildInputName);
}
