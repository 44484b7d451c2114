// The look of the lobby: the strip and the lobby proper, the navigation bar, the lobby character, the top
// bar and the name input.
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/screens/lobby/lobby_templates.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/lobby/ui_input_name.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

constexpr int kDEPTH_LOBBY = 100;
constexpr int kDEPTH_NAV = 300;
constexpr int kDEPTH_TOP_BAR = 310;
constexpr int kDEPTH_INPUT_NAME = 450;
constexpr int kCHARACTER_COUNT = 5;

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
    drag->addComponent<ui::Button>()->addOnPress([layer](bool pressed) { layer->OnPress(pressed); });
    layer->m_DragArea = drag;

    GameObject* anchor = Child(proper, "CharacterAnchor", 0, -80);
    layer->m_CharacterAnchor = &anchor->transform();
    GameObject* touchCharacter = Child(proper, "Character", 0, 0);
    AddButton(touchCharacter, 420, 800, [layer] { layer->OnTouchCharacter(); });

    GameObject* particles = Child(proper, "Particles");
    layer->m_Particles = particles;

    GameObject* gui = Child(proper, "GUI");
    layer->m_RootOfGUI = gui;
    gui->addComponent<ui::Panel>()->setDepth(kDEPTH_LOBBY + 2);

    GameObject* story = Child(gui, "StoryButton", 220, -420);
    AddSprite(story, "bt_purple", 220, 150, 1);
    AddButton(story, 220, 150, [layer] { layer->OnTouchChapter(); });
    const char* names[] = {"Episode", "Critical", "Ending", "HiddenEnding", "Special"};
    const int captions[] = {20049, 20049, 20049, 20049, 20049};
    for (int i = 0; i < 5; ++i) {
        GameObject* look = Child(story, names[i]);
        AddTextLabel(Child(look, "Caption", 0, 45), captions[i], 24, 200, 36, 3)
            ->setColor(engine::gfx::Color::white());
        layer->m_StoryButtons[static_cast<size_t>(i)] = look;
        if (i == 0) {
            layer->m_EpisodeDigits[0] =
                AddSprite(Child(look, "Digit10", -22, -10), "imagefont_0", 40, 56, 3, ui::SpriteType::Simple);
            layer->m_EpisodeDigits[1] =
                AddSprite(Child(look, "Digit1", 22, -10), "imagefont_0", 40, 56, 3, ui::SpriteType::Simple);
        } else {
            AddSprite(Child(look, "Mark", 0, -10), i == 1 ? "flag_what" : "flag_check", 56, 56, 3,
                      ui::SpriteType::Simple);
        }
        look->setActive(i == 0);
    }
    GameObject* reward = Child(story, "MainReward", 0, -100);
    layer->m_LabelOfMainReward = AddLabel(reward, 22, 260, 32, 3);

    GameObject* mail = Child(gui, "MailButton", -290, 420);
    AddSprite(mail, "bt_gray", 110, 90, 1);
    AddTextLabel(Child(mail, "Caption"), 20009, 22, 100, 30, 2);
    AddButton(mail, 110, 90, [layer] { layer->OnTouchMail(); });
    GameObject* newMail = Child(mail, "New", 45, 35);
    AddSprite(newMail, "bt_red", 24, 24, 3);
    layer->m_RootOfNewMail = newMail;
    newMail->setActive(false);

    GameObject* offer = Child(gui, "OfferwallButton", -290, 300);
    AddSprite(offer, "bt_gray", 110, 90, 1);
    AddTextLabel(Child(offer, "Caption"), 1004, 22, 100, 30, 2);
    AddButton(offer, 110, 90, [layer] { layer->OnTouchOfferwall(); });
    GameObject* sale = Child(offer, "Sale", 45, 35);
    AddSprite(sale, "ad_mark", 30, 30, 3, ui::SpriteType::Simple);
    layer->m_RootOfOfferSale = sale;
    sale->setActive(false);
    return root;
}

GameObject* BuildLobbyNav(GameObject* parent) {
    GameObject* root = GameObject::create("UILobbyNav", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_NAV);
    auto* layer = root->addComponent<UILobbyNav>();
    GameObject* bar = Child(root, "Bar", 0, -580);
    AddSprite(bar, "tab_off", 720, 120, 0);
    const char* names[] = {"Patrol", "Wardrobe", "Lobby", "Room", "Diary"};
    const int captions[] = {20032, 20033, 20034, 20035, 20036};
    std::function<void()> handlers[] = {[layer] { layer->OnTouchPatrol(); },
                                        [layer] { layer->OnTouchWardrove(); },
                                        [layer] { layer->OnTouchLobby(); }, [layer] { layer->OnTouchRoom(); },
                                        [layer] { layer->OnTouchDiary(); }};
    for (int i = 0; i < 5; ++i) {
        GameObject* object = Child(bar, names[i], -288.0f + 144.0f * static_cast<float>(i), 0);
        auto* button = object->addComponent<LobbyNavButton>();
        button->m_Sprite = AddSprite(object, "tab_on", 136, 104, 1);
        button->m_Label = AddTextLabel(Child(object, "Caption", 0, -30), captions[i], 22, 130, 30, 2);
        button->m_Selected = Child(object, "Selected", 0, 48);
        AddSprite(button->m_Selected, "white", 100, 6, 3, ui::SpriteType::Simple);
        if (i != 1 && i != 2) {
            button->m_Lock = Child(object, "Lock", 0, 10);
            AddSprite(button->m_Lock, "lock", 40, 40, 3, ui::SpriteType::Simple);
        }
        if (i == 0) {
            button->m_New = Child(object, "New", 50, 40);
            AddSprite(button->m_New, "bt_red", 22, 22, 3);
            button->m_New->setActive(false);
        }
        AddButton(object, 136, 104, handlers[i]);
        layer->lobbyButtons.push_back(button);
    }
    return root;
}

GameObject* BuildLobbyCharacter(GameObject* parent) {
    GameObject* root = GameObject::create("UILobbyCharacter", parent);
    auto* character = root->addComponent<UILobbyCharacter>();
    character->m_RootPanel = root->addComponent<ui::Panel>();
    character->m_RootPanel->setDepth(kDEPTH_LOBBY + 1);
    for (int code = 1; code <= kCHARACTER_COUNT; ++code) {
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
    character->m_TalkPanel->setAlpha(0);
    AddSprite(talk, "talk_box", 380, 130, 0);
    character->m_TalkLabel = AddLabel(Child(talk, "Text"), 24, 340, 110, 1);
    return root;
}

GameObject* BuildTopBar(GameObject* parent) {
    GameObject* root = GameObject::create("UITopbar", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_TOP_BAR);
    auto* layer = root->addComponent<UITopBar>();
    GameObject* bar = Child(root, "Bar", 0, 590);
    AddSprite(bar, "tab_off", 720, 90, 0);
    struct Slot {
        const char* m_Name;
        const char* m_Icon;
        float m_X;
        ui::Label** m_Label;
        std::function<void()> m_OnTouch;
    };
    Slot slots[] = {
        {"Ticket", "episode_ticket", -250, &layer->m_LabelOfTicket, [layer] { layer->OnTouchTicket(); }},
        {"Hint", "hint_button", -60, &layer->m_LabelOfHint, [layer] { layer->OnTouchHint(); }},
        {"Cash", "episode_jem", 130, &layer->m_LabelOfCash, [layer] { layer->OnTouchCash(); }}};
    for (Slot& slot : slots) {
        GameObject* object = Child(bar, slot.m_Name, slot.m_X, 0);
        AddSprite(object, "log_box_2", 170, 56, 1);
        AddSprite(Child(object, "Icon", -60, 0), slot.m_Icon, 44, 44, 2, ui::SpriteType::Simple);
        *slot.m_Label = AddLabel(Child(object, "Count", 20, 0), 26, 110, 40, 2);
        AddButton(object, 170, 56, slot.m_OnTouch);
    }
    GameObject* setting = Child(bar, "Setting", 300, 0);
    AddSprite(setting, "bt_gray", 64, 64, 1);
    AddButton(setting, 64, 64, [layer] { layer->OnTouchSetting(); });
    return root;
}

GameObject* BuildInputName(GameObject* parent) {
    GameObject* root = GameObject::create("UIInputName", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_INPUT_NAME);
    auto* layer = root->addComponent<UIInputName>();
    GameObject* dim = Child(root, "Dim");
    AddSprite(dim, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0, 0, 0, 0.6f});
    AddBlocker(dim);
    AddSprite(Child(root, "Frame"), "popup_frame", 600, 380, 1);
    AddTextLabel(Child(root, "Rule", 0, 120), UIInputName::kTEXT_INVALID, 24, 520, 50, 2, true);
    GameObject* field = Child(root, "Input", 0, 20);
    AddSprite(field, "log_box_2", 440, 70, 2);
    ui::Label* text = AddLabel(Child(field, "Text"), 30, 420, 60, 3);
    field->addComponent<ui::TouchArea>()->setBox({0, 0}, {440, 70});
    auto* input = field->addComponent<ui::TextInputField>();
    input->setLabel(text);
    input->setCharacterLimit(12);
    layer->m_Input = input;
    GameObject* submit = Child(root, "SubmitButton", 0, -110);
    AddSprite(submit, "bt_purple", 240, 84, 2);
    AddTextLabel(Child(submit, "Caption"), 1000, 30, 220, 60, 3, true)->setColor(engine::gfx::Color::white());
    AddButton(submit, 240, 84, [layer, input] { layer->OnTouchSubmit(input->value()); });
    input->addOnSubmit([layer](const std::string& value) { layer->OnTouchSubmit(value); });
    return root;
}

}  // namespace

void RegisterLobbyTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_LOBBY, BuildLobby);
    engine::Resources::registerTemplate(Constants::kPATH_UI_LOBBY_NAV, BuildLobbyNav);
    engine::Resources::registerTemplate(Constants::kPATH_UI_LOBBY_CHARACTER, BuildLobbyCharacter);
    engine::Resources::registerTemplate(Constants::kPATH_UI_TOPBAR, BuildTopBar);
    engine::Resources::registerTemplate(Constants::kPATH_UI_INPUT_NAME, BuildInputName);
}
