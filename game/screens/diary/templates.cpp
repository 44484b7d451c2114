// The look of the diary page, its tabs and memory buttons, the memory purchase popup, the illustration
// viewer, the ending gallery and the ending illustration.
#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/screens/diary/diary_screens.h"
#include "game/screens/diary/ui_diary.h"
#include "game/screens/diary/ui_diary_enter_memory.h"
#include "game/screens/diary/ui_diary_illust.h"
#include "game/screens/diary/ui_ending.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

constexpr int kDEPTH_DIARY = 105;  // with the lobby's other pages
// These panels rise from the purchase popup over the gallery to the viewer and the ending
// illustration, which share 480. The shared popups start at 500 and so stay above them.
constexpr int kDEPTH_ENTER_MEMORY = 460;
constexpr int kDEPTH_GALLERY = 470;
constexpr int kDEPTH_VIEWER = 480;
constexpr int kDEPTH_ENDING_ILLUST = 480;
constexpr int kTEXT_ENDINGS = 20039;
constexpr int kTEXT_VIEW = 20040;
constexpr int kTEXT_REPLAY = 20041;
constexpr int kTEXT_HIDDEN_ENDING = 125;
constexpr int kTEXT_OK = 1000;
constexpr int kTEXT_CLOSE = 7041;
constexpr int kTEXT_OPEN_MEMORY = 20200;

// Adds a child named "Caption" with the text of `textCode`. Pass a depth above that of the plate
// behind it, as TextButton does with depth + 1, so that the plate does not hide the text.
ui::Label* Caption(GameObject* parent, int textCode, int fontSize, int width, int height, int depth,
                   engine::gfx::Color color = kWHITE) {
    ui::Label* label =
        KeepInBox(AddTextLabel(Child(parent, "Caption"), textCode, fontSize, width, height, depth));
    label->setColor(color);
    return label;
}

// Plate, caption and press area share one place and a fixed height of 80. The caption is 32
// narrower than the plate, which leaves 16 on each side: a button of 260 has a caption box of 228.
GameObject* TextButton(GameObject* parent, const char* name, float x, float y, int width, const char* sprite,
                       int textCode, int depth, std::function<void()> onClick) {
    GameObject* button = Child(parent, name, x, y);
    AddSprite(button, sprite, width, 80, depth);
    Caption(button, textCode, 28, width - 32, 52, depth + 1);
    AddButton(button, width, 80, std::move(onClick));
    return button;
}

// One line of the profile card, made without a text. The box is 14 higher than the font, so size
// 32 gets a height of 46.
ui::Label* InkLabel(GameObject* parent, const char* name, float x, float y, int fontSize, int width,
                    engine::gfx::Color color, int depth) {
    ui::Label* label = AddLabel(Child(parent, name, x, y), fontSize, width, fontSize + 14, depth, color);
    return KeepInBox(label, false);
}

// Builds the page in two parts: the row of tabs, and the Info part with the profile card, the
// illustrations and the memory buttons. The tabs and the memory buttons have templates of their
// own and are not made here; the layer gets an empty grid for each kind.
GameObject* BuildDiary(GameObject* parent) {
    GameObject* root = GameObject::create("UIDiary", parent);
    // A page of the lobby's strip: it sits where the navigation bar moves the strip for the diary.
    root->transform().setLocalPosition({-UILobbyNav::StripX(UILobbyNav::kSTATE::Diary), 0, 0});
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_DIARY);
    auto* layer = root->addComponent<UIDiary>();
    // The backdrop is 280 higher than the game area of 1280, so it reaches 140 past both the top
    // and the bottom edge on a taller screen.
    AddSprite(root, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0.859f, 0.902f, 0.929f, 1});

    GameObject* tabs = Child(root, "Tabs", 0, 480);
    layer->m_GridOfTab = tabs->addComponent<ui::Grid>();
    layer->m_GridOfTab->settings().m_CellWidth = 116;
    layer->m_GridOfTab->settings().m_CellHeight = 70;
    layer->m_GridOfTab->settings().m_Align = ui::GridAlign::Center;
    // The grid orders its children by name, so a tab's object name decides its place, not the
    // order of creation. The memory grid below is sorted the same way.
    layer->m_GridOfTab->setSortByName(true);

    GameObject* info = Child(root, "Info");
    layer->m_RootOfInfo = info;
    // Starts hidden, so that the start sprites and the blank labels set below are not seen before
    // the page is filled.
    info->setActive(false);

    GameObject* card = Child(info, "Profile", 0, 250);
    AddSprite(card, "popup_frame", 680, 380, 1);
    layer->m_SpriteOfProfile =
        AddAtlasSprite(Child(card, "Thumbnail", -200, 0), "Diary", "DIARY_PROFILE_2", 200, 200, 2);
    layer->m_LabelOfName = InkLabel(card, "Name", 110, 125, 32, 380, kINK, 2);
    layer->m_LabelOfAge = InkLabel(card, "Age", 110, 70, 24, 380, kINK_SOFT, 2);
    layer->m_LabelOfHeight = InkLabel(card, "Height", 110, 30, 24, 380, kINK_SOFT, 2);
    layer->m_LabelOfPosition = InkLabel(card, "Position", 110, -10, 24, 380, kINK_SOFT, 2);
    layer->m_LabelOfLike = InkLabel(card, "Like", 110, -50, 20, 380, kINK_SOFT, 2);
    layer->m_LabelOfDislike = InkLabel(card, "Dislike", 110, -80, 20, 380, kINK_SOFT, 2);
    layer->m_LabelOfMemo = InkLabel(card, "Memo", 110, -110, 20, 380, kINK_SOFT, 2);
    GameObject* hidden = Child(card, "HiddenEndingButton", 170, -120);
    AddSprite(hidden, "bt_purple", 240, 70, 2);
    Caption(hidden, kTEXT_HIDDEN_ENDING, 24, 180, 44, 3);
    AddButton(hidden, 240, 70, [layer] { layer->OnTouchHiddenEnding(); });
    GameObject* check = Child(hidden, "Check", 110, 28);
    AddSprite(check, "flag_check", 40, 40, 4, ui::SpriteType::Simple);
    // The check, like the reward mark below, is built active and handed over as a whole object, so
    // the layer can switch it on or off.
    layer->m_CheckOfHiddenEnding = check;

    GameObject* illust = Child(info, "EndingIllust", -170, -150);
    layer->m_SpriteOfIllust = AddAtlasSprite(illust, "Diary", "DIARY_2_CLOSE", 240, 336, 2);
    AddButton(illust, 240, 336, [layer] { layer->OnTouchIllust(); });
    GameObject* reward = Child(illust, "Reward", 90, 140);
    AddSprite(reward, "new_mark", 40, 40, 3, ui::SpriteType::Simple);
    layer->m_RootOfReward = reward;

    // The two night pictures are 186 high and their centres are 200 apart, which leaves a gap of
    // 14.
    const float nightY[] = {-50, -250};
    for (int n = 0; n < 2; ++n) {
        GameObject* night = Child(info, n == 0 ? "Night1" : "Night2", 170, nightY[n]);
        layer->m_SpriteOfNight[static_cast<size_t>(n)] =
            AddAtlasSprite(night, "Diary", "DIARY_NIGHT1_2_CLOSE", 280, 186, 2);
        // The {0} stays in the stored name as a place to fill later. For n = 0 the format is
        // "DIARY_NIGHT1_{0}_OPEN", and with 2 put in it becomes "DIARY_NIGHT1_2_OPEN", the pattern
        // that the start sprite above also follows.
        layer->m_ArrayOfNightOpenFormat[static_cast<size_t>(n)] =
            "DIARY_NIGHT" + std::to_string(n + 1) + "_{0}_OPEN";
        layer->m_ArrayOfNightCloseFomart[static_cast<size_t>(n)] =
            "DIARY_NIGHT" + std::to_string(n + 1) + "_{0}_CLOSE";
        // The handlers take no index, so each picture is bound to its own one.
        if (n == 0)
            AddButton(night, 280, 186, [layer] { layer->OnTouchNightIllust1(); });
        else
            AddButton(night, 280, 186, [layer] { layer->OnTouchNightIllust2(); });
    }

    GameObject* memories = Child(info, "Memories", 0, -425);
    layer->m_GridOfMemory = memories->addComponent<ui::Grid>();
    layer->m_GridOfMemory->settings().m_CellWidth = 224;
    layer->m_GridOfMemory->settings().m_CellHeight = 96;
    // Three cells of 224 take 672 of the 720 across, and a fourth memory begins a new line. A
    // button is 200 by 84, so the gaps are 24 across and 12 down.
    layer->m_GridOfMemory->settings().m_MaxPerLine = 3;
    layer->m_GridOfMemory->settings().m_Align = ui::GridAlign::Center;
    layer->m_GridOfMemory->setSortByName(true);
    return root;
}

// Both looks are built in the same place, and the component keeps both sprites to choose between
// them. The press area is on the root, so it does not depend on which look is shown. Its 110 by 60
// fits the page's grid cell of 116 by 70.
GameObject* BuildDiaryTab(GameObject* parent) {
    GameObject* root = GameObject::create("UIDiaryTab", parent);
    auto* tab = root->addComponent<UIDiaryTab>();
    tab->m_SpriteOfInactive =
        AddSprite(Child(root, "Off"), "DIARY_TAB_02_OFF", 110, 60, 2, ui::SpriteType::Simple);
    tab->m_SpriteOfActive =
        AddSprite(Child(root, "On"), "DIARY_TAB_02_ON", 110, 60, 2, ui::SpriteType::Simple);
    AddButton(root, 110, 60, [tab] { tab->OnTouch(); });
    return root;
}

// Builds one complete look for each state of a memory under a shared root, and the component keeps
// all three to switch between. The button is on the root, so a locked memory takes the press as
// well and can answer it.
GameObject* BuildDiaryMemoryButton(GameObject* parent) {
    GameObject* root = GameObject::create("UIDiaryMemoryButton", parent);
    auto* button = root->addComponent<UIDiaryMemoryButton>();
    // The order of the rows counts: the loop treats row 2, the lock, differently, and the
    // assignments after it pick the looks by index. Move a row only together with both.
    struct Look {
        const char* name;
        const char* sprite;
        const char* mark;
        float markX;
    } looks[] = {{"Purchased", "bt_purple", "bought_mark", 84},
                 {"Sale", "bt_red", "select_hint_mark", 84},
                 {"Lock", "bt_gray", "lock", -80}};
    ui::Label* labels[3] = {};
    GameObject* roots[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject* look = Child(root, looks[i].name);
        AddSprite(look, looks[i].sprite, 200, 84, 2);
        // The mark sits in the upper right corner at (84, 30), except for the lock, which stands
        // on the left at (-80, 0). Its caption moves 16 to the right to clear it: the mark ends at
        // -80 + 18 = -62 and the caption's box begins at 16 - 70 = -54.
        AddSprite(Child(look, "Mark", looks[i].markX, i == 2 ? 0 : 30), looks[i].mark, 36, 36, 4,
                  ui::SpriteType::Simple);
        labels[i] = KeepInBox(AddLabel(Child(look, "Caption", i == 2 ? 16 : 0, 0), 26, 140, 44, 3, kWHITE));
        roots[i] = look;
    }
    button->m_RootOfPurchased = roots[0];
    button->m_RootOfSale = roots[1];
    button->m_RootOfLock = roots[2];
    button->m_LabelOfPurchased = labels[0];
    button->m_LabelOfSale = labels[1];
    button->m_LabelOfLock = labels[2];
    AddButton(root, 200, 84, [button] { button->OnTouch(); });
    return root;
}

// Builds the purchase popup with an empty description for the layer to fill. Buying goes to
// OnTouchPurchase, while the close mark uses OnEscapeEvent, so it leaves the popup the same way as
// the escape event does.
GameObject* BuildDiaryEnterMemory(GameObject* parent) {
    GameObject* root = GameObject::create("UIDiaryEnterMemory", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ENTER_MEMORY);
    auto* layer = root->addComponent<UIDiaryEnterMemory>();
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 580, 400, 1);
    layer->m_LabelOfDesc = KeepInBox(AddLabel(Child(root, "Desc", 0, 50), 28, 480, 150, 2, kINK));
    TextButton(root, "PurchaseButton", 0, -110, 260, "bt_red", kTEXT_OPEN_MEMORY, 2,
               [layer] { layer->OnTouchPurchase(); });
    GameObject* close = Child(root, "CloseButton", 250, 160);
    AddSprite(close, "close_mark", 56, 56, 3, ui::SpriteType::Simple);
    // The press area is 70 wide around a mark of 56, so a touch up to 7 beside the mark still
    // counts.
    AddButton(close, 70, 70, [layer] { layer->OnEscapeEvent(); });
    return root;
}

// All buttons of the viewer hang under one GUI object, so a single switch clears the view of the
// picture. The opaque backdrop carries a button of its own, which is what remains to touch while
// the GUI is hidden.
GameObject* BuildDiaryIllust(GameObject* parent) {
    GameObject* root = GameObject::create("UIDiaryIllust", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_VIEWER);
    auto* layer = root->addComponent<UIDiaryIllust>();
    GameObject* back = AddDim(root, 1.0f);
    // With the buttons hidden, a touch anywhere brings them back.
    back->addComponent<ui::Button>()->addOnClick([layer] {
        // OnEscapeEvent also serves the close button. Without this check a touch that misses the
        // buttons while they are visible would count as closing the viewer.
        if (layer->m_RootOfGUI && !layer->m_RootOfGUI->activeSelf())
            layer->OnEscapeEvent();
    });
    GameObject* picture = Child(root, "Picture");
    layer->m_Texture = picture->addComponent<ui::TextureWidget>();
    // Only a start size: a picture put up through DiaryPictures::ShowReplay takes its natural size
    // instead.
    layer->m_Texture->setSize(720, 1280);
    layer->m_Texture->setDepth(1);
    GameObject* gui = Child(root, "GUI");
    layer->m_RootOfGUI = gui;
    GameObject* replay = TextButton(gui, "ReplayButton", -150, -540, 260, "bt_red", kTEXT_REPLAY, 3,
                                    [layer] { layer->OnTouchReplay(); });
    // Kept apart from the GUI object, so the layer can switch the replay button alone and leave
    // the view and close buttons in place.
    layer->m_RootOfReplay = replay;
    TextButton(gui, "ViewButton", 150, -540, 260, "bt_purple", kTEXT_VIEW, 3,
               [layer] { layer->OnTouchView(); });
    GameObject* close = Child(gui, "CloseButton", 300, 560);
    AddSprite(close, "close_mark", 64, 64, 3, ui::SpriteType::Simple);
    AddButton(close, 80, 80, [layer] { layer->OnEscapeEvent(); });
    return root;
}

// Builds the gallery with six fixed slots instead of a grid. Each slot gets its kind, its sprites
// and its own touch handler here, but no ending: m_Data is not set, so code that walks the slots
// has to check it, as the bot does.
GameObject* BuildEnding(GameObject* parent) {
    GameObject* root = GameObject::create("UIEnding", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_GALLERY);
    auto* layer = root->addComponent<UIEnding>();
    AddDim(root);
    AddSprite(Child(root, "Frame", 0, -10), "popup_frame", 660, 1140, 1);
    GameObject* title = Child(root, "Title", 0, 540);
    AddSprite(title, "name_plate", 300, 72, 2);
    Caption(title, kTEXT_ENDINGS, 32, 260, 52, 3);
    using kTYPE = UIEndingSlot::kTYPE;
    // The kinds from top to bottom. The loop below counts to 6 and places the slots by index, so a
    // further kind needs a new count and new spacing as well.
    const kTYPE kinds[] = {kTYPE::Normal, kTYPE::Char2, kTYPE::Char3,
                           kTYPE::Char4,  kTYPE::Char5, kTYPE::Hidden};
    for (int i = 0; i < 6; ++i) {
        // Slots are 140 high and 152 apart, which leaves a gap of 12. Slot 0 is at 405 and slot 5
        // at 405 - 760 = -355; its lower edge at -425 stays clear of the close button, which
        // begins at -480.
        GameObject* slotObject = Child(root, "Slot_" + std::to_string(i), 0, 405 - 152 * i);
        auto* slot = slotObject->addComponent<UIEndingSlot>();
        slot->m_Type = kinds[i];
        slot->m_SpriteOfBG = AddAtlasSprite(slotObject, "Episode", "EP_ENDING_NORMAL", 560, 140, 2);
        GameObject* tag = Child(slotObject, "Tag", -120, -36);
        AddSprite(tag, "plate_dark", 280, 48, 3);
        slot->m_LabelOfName = KeepInBox(AddLabel(Child(tag, "Name"), 24, 250, 36, 4, kWHITE));
        GameObject* lock = Child(slotObject, "Lock");
        // Depth 5 lays the veil over the slot's picture, tag and name, at 2 to 4, so a locked slot
        // is darkened as a whole. The lock mark at 6 stays bright on top.
        AddSprite(lock, "white", 560, 140, 5, ui::SpriteType::Simple)->setColor({0.1f, 0.12f, 0.2f, 0.45f});
        AddSprite(Child(lock, "Mark", 100, 0), "lock", 56, 56, 6, ui::SpriteType::Simple);
        slot->m_RootOfLock = lock;
        // The button is on the slot itself and not under the lock, so a locked slot still takes
        // touches.
        AddButton(slotObject, 560, 140, [slot] { slot->OnTouch(); });
        // The list keeps the order from top to bottom. It also settles ties for the bot, which
        // takes the first of the met slots with equally many conditions.
        layer->m_EndingSlots.push_back(slot);
    }
    TextButton(root, "CloseButton", 0, -520, 240, "bt_gray", kTEXT_CLOSE, 3,
               [layer] { layer->OnEscapeEvent(); });
    return root;
}

// Shows the ending's picture on an opaque backdrop, with the confirm button as the only control
// built here.
GameObject* BuildEndingIllust(GameObject* parent) {
    GameObject* root = GameObject::create("UIEndingIllust", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ENDING_ILLUST);
    auto* layer = root->addComponent<UIEndingIllust>();
    AddDim(root, 1.0f);
    GameObject* picture = Child(root, "Picture");
    layer->m_Texture = picture->addComponent<ui::TextureWidget>();
    layer->m_Texture->setSize(720, 1280);
    layer->m_Texture->setDepth(1);
    TextButton(root, "ConfirmButton", 0, -520, 280, "bt_red", kTEXT_OK, 3,
               [layer] { layer->OnTouchConfirm(); });
    return root;
}

}  // namespace

namespace DiaryScreens {

// Ties each path to its build function, so it has to run before one of these screens is opened.
// The tab and the memory button have paths of their own because BuildDiary leaves their grids
// empty.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_DIARY, BuildDiary);
    engine::Resources::registerTemplate(Constants::kPATH_UI_DIARY_TAB, BuildDiaryTab);
    engine::Resources::registerTemplate(Constants::kPATH_UI_DIARY_MEMORY_BUTTON, BuildDiaryMemoryButton);
    engine::Resources::registerTemplate(Constants::kPATH_UI_DIARY_ENTER_MEMORY, BuildDiaryEnterMemory);
    engine::Resources::registerTemplate(Constants::kPATH_UI_DIARY_ILLUST, BuildDiaryIllust);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ENDING, BuildEnding);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ENDING_ILLUST, BuildEndingIllust);
}

}  // namespace DiaryScreens
