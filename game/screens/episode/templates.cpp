// The look of the episode list and its popups. The chapter pages and their buttons (which direction entry
// each button stands for) are content of the demo story.
#include <functional>
#include <string>

#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/label_text.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/episode_templates.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_episode_change_popup.h"
#include "game/screens/episode/ui_episode_reward_popup.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/episode/ui_story_object_popup.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/episode/ui_view_chance.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// Each screen's panels have to stay under the next base value. The episode list uses 200, 201 for
// its pages and 205 for the chapter selector, all below the progress bar at 210; the date screen
// covers both, and the popups lie over everything in this group.
constexpr int kDEPTH_EPISODE = 200;
constexpr int kDEPTH_PROGRESS = 210;
constexpr int kDEPTH_SPECIAL = 220;
constexpr int kDEPTH_POPUP = 400;
// Measured from one button's centre to the next. It leaves 20 units between buttons 170 high, and
// 4 between next-episode boxes 186 high, so raising a height means raising this too.
constexpr float kBUTTON_GAP = 190;
constexpr int kBUTTON_HEIGHT = 170;
constexpr const char* kEPISODE_ATLAS = "Episode";
// Text on the light cards (the style's ink).
// The next-episode box is drawn around the button, a little larger.
constexpr int kNEXT_BOX_HEIGHT = 186;

// The list sits between the progress bar under the top bar and the navigation bar at the bottom (which
// stay over every lobby screen): the chapter title, then the scrolling page of buttons.
constexpr float kPROGRESS_Y = 470;
// The banner is 88 high, so it reaches down to 351 and ends just above the page's top edge at 345.
constexpr float kCHAPTER_TITLE_Y = 395;
constexpr float kPAGE_TOP = 345;
constexpr float kPAGE_BOTTOM = -505;
constexpr float kPAGE_WIDTH = 640;
// Derived from the two edges so that moving one keeps the page in place: (345 - 505) / 2 is -80
// for the centre, and 345 + 505 is 850 for the height.
constexpr float kPAGE_CENTER = (kPAGE_TOP + kPAGE_BOTTOM) / 2;
constexpr float kPAGE_HEIGHT = kPAGE_TOP - kPAGE_BOTTOM;

// The critical scene number is what a critical episode shows in place of its table scene number;
// the demo chapters set it for 103 and 105 and leave 0 elsewhere.
struct ButtonSpec {
    int m_Index;
    int m_CriticalSceneNum;
};
// The demo story's chapters: which direction entry each button stands for.
const std::vector<std::vector<ButtonSpec>> kCHAPTERS = {
    {{100, 0}, {101, 0}, {102, 0}},
    {{103, 1}, {104, 0}},
    {{110, 0}, {105, 2}},
    {{120, 0}},
};
// BuildSpecial lays out exactly four places, so a larger number would put the fifth button on top
// of the third. EpisodeRules::kSPECIAL_VARIANTS counts the same variants and has to agree with it.
const int kSPECIAL_OFFSETS = 4;

// Builds the button with its clear, next, lock and count parts all in place and hands each to the
// component. None is switched off here, so the template does not show a real state until the
// component sets one.
UIEpisodeButton* BuildEpisodeButton(GameObject* parent, const ButtonSpec& spec, float y) {
    GameObject* object = Child(parent, "Episode_" + std::to_string(spec.m_Index), 0, y);
    auto* button = object->addComponent<UIEpisodeButton>();
    // The same index names the object and its picture: entry 103 needs EP_THUMB_103 in the Episode
    // atlas.
    button->dir_seq_index = spec.m_Index;
    button->criticalSceneNum = spec.m_CriticalSceneNum;
    AddSprite(object, "episode_box_2_select_del_2", 600, kBUTTON_HEIGHT, 1);
    // The picture of the place the episode opens in, its number on a dark tag over the picture's corner.
    AddAtlasSprite(Child(object, "Thumbnail", -196, 0), kEPISODE_ATLAS,
                   "EP_THUMB_" + std::to_string(spec.m_Index), 176, 124, 2);
    GameObject* number = Child(object, "NumberTag", -246, 44);
    AddSprite(number, "plate_dark", 72, 44, 3);
    button->m_LabelOfNumber = AddLabel(Child(number, "Number"), 28, 64, 38, 4, engine::gfx::Color::white());
    KeepInBox(button->m_LabelOfNumber);
    button->m_LabelOfTitle = AddLabel(Child(object, "Title", 48, 0), 28, 280, 110, 2, kINK);
    KeepInBox(button->m_LabelOfTitle, false);
    button->m_RootOfClear = Child(object, "Clear", 235, 40);
    AddSprite(button->m_RootOfClear, "bought_mark", 60, 60, 3, ui::SpriteType::Simple);
    button->m_RootOfNext = Child(object, "Next");
    // Drawn at depth 0, behind the button's own box at depth 1. Being 16 units larger each way, it
    // shows as a rim of 8 units on every side.
    AddSprite(button->m_RootOfNext, "select_hint", 616, kNEXT_BOX_HEIGHT, 0);
    button->m_RootOfLock = Child(object, "Lock", 235, 0);
    AddSprite(button->m_RootOfLock, "lock", 56, 56, 3, ui::SpriteType::Simple);
    button->m_RootOfCount = Child(object, "Count", 235, -50);
    button->m_LabelOfCount = AddLabel(button->m_RootOfCount, 24, 90, 34, 3);
    // The press handler sits on the same object as the component, so the plain pointer it captures
    // lives as long as the button does.
    AddButton(object, 600, kBUTTON_HEIGHT, [button] { button->OnTouch(); });
    return button;
}

// Builds the list in three parts: the title that opens the selector, one hidden page per chapter,
// and the hidden selector. The pages and the selector's buttons are both made in the order of
// kCHAPTERS, so the same number means the same chapter in each.
GameObject* BuildEpisode(GameObject* parent) {
    GameObject* root = GameObject::create("UIEpisode", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_EPISODE);
    auto* layer = root->addComponent<UIEpisode>();
    AddSprite(root, "white", 720, 1560, 0, ui::SpriteType::Simple)->setColor({0.86f, 0.9f, 0.93f, 1});
    AddBlocker(root);
    GameObject* title = Child(root, "ChapterTitle", 0, kCHAPTER_TITLE_Y);
    AddSprite(title, "chapter_banner", 600, 88, 1);
    layer->m_LabelOfChapter = AddLabel(title, 30, 480, 56, 2, engine::gfx::Color::white());
    KeepInBox(layer->m_LabelOfChapter);
    AddButton(title, 600, 88, [layer] { layer->OnTouchChapter(); });

    // The pages all stand at the same place and each has its own scroll view, so only one should
    // be active at a time.
    for (size_t c = 0; c < kCHAPTERS.size(); ++c) {
        GameObject* page = Child(root, "Chapter_" + std::to_string(c), 0, kPAGE_CENTER);
        auto* chapter = page->addComponent<UIChapter>();
        auto* panel = page->addComponent<ui::Panel>();
        // A separate panel, one above the list's own, because the clipping must cut the buttons
        // and leave the title and the background whole.
        panel->setDepth(kDEPTH_EPISODE + 1);
        panel->setClipping(ui::Clipping::SoftClip);
        panel->setClipRegion({0, 0}, {kPAGE_WIDTH, kPAGE_HEIGHT});
        // The first button's next-episode box touches the page's top edge.
        GameObject* content = Child(page, "Content", 0, kPAGE_HEIGHT / 2 - kNEXT_BOX_HEIGHT / 2.0f);
        // As large as the clip region, so the gaps between the buttons can be touched as well.
        page->addComponent<ui::TouchArea>()->setBox({0, 0}, {kPAGE_WIDTH, kPAGE_HEIGHT});
        float y = 0;
        // Buttons go downwards from the content's origin: three of them stand at 0, -190 and -380.
        for (const ButtonSpec& spec : kCHAPTERS[c]) {
            chapter->episodeBtns.push_back(BuildEpisodeButton(content, spec, y));
            y -= kBUTTON_GAP;
        }
        // The content is handed over once its buttons are in, so that the view keeps it within its bounds
        // from where it stands (an empty content would be pulled up to the top edge).
        chapter->m_ScrollView = page->addComponent<ui::ScrollView>();
        chapter->m_ScrollView->setContent(content);
        page->setActive(false);
        // The position in this vector is the chapter's number, so pages must be added in the order
        // of kCHAPTERS.
        layer->chapters.push_back(chapter);
    }

    GameObject* selector = Child(root, "ChapterSelector", 0, 200);
    // Over the pages at 201 and still under the progress bar at 210.
    selector->addComponent<ui::Panel>()->setDepth(kDEPTH_EPISODE + 5);
    AddSprite(selector, "popup_frame", 580, 420, 0);
    for (int c = 0; c < static_cast<int>(kCHAPTERS.size()); ++c) {
        // Four chapters stand at 150, 50, -50 and -150. The last button, 84 high, ends at -192,
        // inside the frame's lower edge at -210; a fifth at -250 would fall outside, so more
        // chapters need a taller frame or a smaller step.
        GameObject* object = Child(selector, std::to_string(c), 0, 150.0f - 100.0f * static_cast<float>(c));
        auto* button = object->addComponent<ChapterButton>();
        button->btnChapter = c;
        AddSprite(object, "bt_gray", 520, 84, 1);
        // The list's chapterStrCode needs at least one caption code per chapter in kCHAPTERS,
        // since the index is not checked here.
        KeepInBox(AddTextLabel(Child(object, "Caption"), layer->chapterStrCode[static_cast<size_t>(c)], 26,
                               420, 56, 2))
            ->setColor(engine::gfx::Color::white());
        button->m_Selected = Child(object, "Selected", -230, 0);
        AddSprite(button->m_Selected, "flag_check", 40, 40, 3, ui::SpriteType::Simple);
        // The list learns which chapter was touched from the object's name, here "0" to "3", and
        // not from btnChapter, so renaming these objects changes what the handler receives. The
        // name is copied into the handler.
        const std::string name = object->name();
        AddButton(object, 520, 84, [layer, name] { layer->OnTouchChapterSelectBtn(name); });
        layer->m_ChapterButtons.push_back(button);
    }
    selector->setActive(false);
    layer->m_ChapterSelector = selector;
    return root;
}

GameObject* BuildStoryProgress(GameObject* parent) {
    GameObject* root = GameObject::create("UIStoryProgress", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_PROGRESS);
    auto* layer = root->addComponent<UIStoryProgress>();
    // Placed half a bar's width left of the centre, so that for its children x = 0 is the start of
    // the bar and kBAR_WIDTH its end.
    GameObject* line = Child(root, "Line", -UIStoryProgress::kBAR_WIDTH / 2.0f, kPROGRESS_Y);
    // Both grow to the right from the line's start (the raw pivot: the sprite stays at its object's place).
    auto* back = AddSprite(line, "gauge_bg", UIStoryProgress::kBAR_WIDTH, UIStoryProgress::kBAR_HEIGHT, 0);
    back->setRawPivot(ui::Pivot::Left);
    GameObject* bar = Child(line, "Bar");
    // Starts at width 0, so the bar looks empty until the layer sets its width.
    layer->m_Bar = AddSprite(bar, "gauge_fill", 0, UIStoryProgress::kBAR_HEIGHT, 1);
    layer->m_Bar->setRawPivot(ui::Pivot::Left);
    // The spots hang from the line and not from the fill, so they share the bar's origin and do
    // not depend on how far it is filled.
    layer->m_ParentOfSpot = &Child(line, "Spots")->transform();
    return root;
}

// The lit and unlit pictures share one place and depth, so only one of them should be active; the
// template leaves both on for the component to choose.
GameObject* BuildStoryProgressSpot(GameObject* parent) {
    GameObject* root = GameObject::create("UIStoryProgressSpot", parent);
    auto* spot = root->addComponent<UIStoryProgressSpot>();
    spot->m_On = Child(root, "On");
    AddSprite(spot->m_On, "timer_bar", 20, 36, 2);
    spot->m_Off = Child(root, "Off");
    AddSprite(spot->m_Off, "gauge_bg", 20, 36, 2);
    GameObject* result = Child(root, "Result", 0, 40);
    // Begins as "flag_what", the name EpisodeRules::MarkResult gives while no critical of the
    // scene is cleared.
    spot->m_Result = AddSprite(result, "flag_what", 40, 40, 3, ui::SpriteType::Simple);
    return root;
}

GameObject* BuildSpecial(GameObject* parent) {
    GameObject* root = GameObject::create("UISpecial", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_SPECIAL);
    auto* layer = root->addComponent<UISpecial>();
    AddDim(root);
    AddTextLabel(Child(root, "Title", 0, 400), UIEpisodeButton::kTEXT_DATE, 30, 600, 50, 2)
        ->setColor(engine::gfx::Color::white());
    for (int i = 0; i < kSPECIAL_OFFSETS; ++i) {
        // Even offsets go left and odd ones right, the first two in the upper row: offset 0 is at
        // (-150, 180) and offset 3 at (150, -120). At 260 units wide and high, the buttons keep 40
        // between them.
        const float x = (i % 2 == 0) ? -150.0f : 150.0f;
        const float y = (i < 2) ? 180.0f : -120.0f;
        GameObject* object = Child(root, "Date_" + std::to_string(i), x, y);
        auto* button = object->addComponent<UISpecialButton>();
        // Tells the four otherwise equal buttons apart; each handles its own touch through its
        // component, while the button below them calls the layer.
        button->dir_idx_offset = i;
        AddSprite(object, "bt_gray", 260, 260, 1);
        button->m_CostumeIcon =
            AddSprite(Child(object, "Costume"), "white", 60, 60, 2, ui::SpriteType::Simple);
        button->m_RootOfCheck = Child(object, "Check", 90, 90);
        AddSprite(button->m_RootOfCheck, "flag_check", 40, 40, 3, ui::SpriteType::Simple);
        button->m_RootOfClear = Child(object, "Clear", -90, 90);
        AddSprite(button->m_RootOfClear, "bought_mark", 40, 40, 3, ui::SpriteType::Simple);
        button->m_RootOfLock = Child(object, "Lock");
        AddSprite(button->m_RootOfLock, "lock", 56, 56, 3, ui::SpriteType::Simple);
        AddButton(object, 260, 260, [button] { button->OnTouch(); });
    }
    GameObject* alone = Child(root, "Alone", 0, -380);
    AddSprite(alone, "bt_purple", 300, 84, 1);
    AddTextLabel(Child(alone, "Caption"), 1039, 28, 280, 60, 2)->setColor(engine::gfx::Color::white());
    AddButton(alone, 300, 84, [layer] { layer->OnTouchAlone(); });
    return root;
}

// A popup frame over a dim that swallows presses.
GameObject* PopupRoot(GameObject* parent, const char* name, int height) {
    // Returns the root so that the caller can add its layer and contents to it. The frame takes
    // depth 1, so contents in the same panel start at 2 to be seen over it.
    GameObject* root = GameObject::create(name, parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_POPUP);
    AddDim(root);
    AddSprite(Child(root, "Frame"), "popup_frame", 600, height, 1);
    return root;
}

GameObject* BuildEpisodeChangePopup(GameObject* parent) {
    GameObject* root = PopupRoot(parent, "UIEpisodeChangePopup", 440);
    auto* layer = root->addComponent<UIEpisodeChangePopup>();
    // Left without text, like the price label below, for the layer to fill; the description is a
    // fixed bundle text.
    layer->m_LabelOfTitle = AddLabel(Child(root, "Title", 0, 150), 32, 520, 50, 2);
    layer->m_LabelOfDesc = AddTextLabel(Child(root, "Desc", 0, 50), 99, 26, 520, 100, 2);
    GameObject* buy = Child(root, "PurchaseButton", 0, -120);
    AddSprite(buy, "bt_purple", 260, 90, 2);
    // Icon and price are set on either side of the button's centre, and both are kept by the layer
    // because the price can differ from one showing to the next.
    layer->m_SpriteOfPrice =
        AddSprite(Child(buy, "Icon", -60, 0), "episode_jem", 44, 44, 3, ui::SpriteType::Simple);
    layer->m_LabelOfPrice = AddLabel(Child(buy, "Price", 30, 0), 30, 120, 50, 3, engine::gfx::Color::white());
    AddButton(buy, 260, 90, [layer] { layer->OnTouchPurchase(); });
    return root;
}

GameObject* BuildEpisodeRewardPopup(GameObject* parent) {
    GameObject* root = PopupRoot(parent, "UIEpisodeRewardPopup", 460);
    auto* layer = root->addComponent<UIEpisodeRewardPopup>();
    layer->m_LabelOfTitle = AddLabel(Child(root, "Title", 0, 150), 32, 520, 60, 2);
    GameObject* ad = Child(root, "AdButton", 0, 10);
    AddSprite(ad, "bt_purple", 320, 90, 2);
    layer->m_LabelOfAd = AddLabel(Child(ad, "Caption"), 28, 300, 60, 3, engine::gfx::Color::white());
    AddButton(ad, 320, 90, [layer] { layer->OnTouchAd(); });
    GameObject* confirm = Child(root, "ConfirmButton", 0, -120);
    AddSprite(confirm, "bt_gray", 320, 90, 2);
    layer->m_LabelOfConfirm =
        AddLabel(Child(confirm, "Caption"), 28, 300, 60, 3, engine::gfx::Color::white());
    AddButton(confirm, 320, 90, [layer] { layer->OnTouchConfirm(); });
    // The whole button is kept, not just its caption, because it can be switched off: LobbyGame's
    // bot presses confirm only while this object is active.
    layer->m_RootOfConfirm = confirm;
    return root;
}

GameObject* BuildStoryObjectPopup(GameObject* parent) {
    GameObject* root = PopupRoot(parent, "UIStoryObjectPopup", 480);
    auto* layer = root->addComponent<UIStoryObjectPopup>();
    layer->m_LabelOfDesc = AddTextLabel(Child(root, "Desc", 0, 170), 1021, 28, 520, 50, 2);
    // The plain white sprite only holds the place and size of the object's picture.
    layer->m_SpriteOfObject =
        AddSprite(Child(root, "Object", 0, 70), "white", 100, 100, 2, ui::SpriteType::Simple);
    layer->m_LabelOfQty = AddLabel(Child(root, "Qty", 80, 30), 26, 80, 40, 3);
    layer->m_LabelOfName = AddLabel(Child(root, "Name", 0, -20), 28, 520, 50, 2);
    GameObject* buy = Child(root, "PurchaseButton", 0, -140);
    AddSprite(buy, "bt_purple", 260, 90, 2);
    layer->m_SpriteOfPrice =
        AddSprite(Child(buy, "Icon", -60, 0), "episode_jem", 44, 44, 3, ui::SpriteType::Simple);
    layer->m_LabelOfPrice = AddLabel(Child(buy, "Price", 30, 0), 30, 120, 50, 3, engine::gfx::Color::white());
    AddButton(buy, 260, 90, [layer] { layer->OnTouchPurchase(); });
    return root;
}

GameObject* BuildViewChance(GameObject* parent) {
    GameObject* root = PopupRoot(parent, "UIViewChance", 1000);
    auto* layer = root->addComponent<UIViewChance>();
    GameObject* view = Child(root, "ScrollView", 0, 0);
    // The scrolled rows get a panel of their own above the popup's, so the clipping applies to
    // them and not to the frame or the dim.
    auto* panel = view->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_POPUP + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {560, 900});
    // The region is 900 high, so its top edge is at 450 and the content's origin lies 10 below it.
    GameObject* content = Child(view, "Content", 0, 440);
    layer->m_ScrollView = view->addComponent<ui::ScrollView>();
    layer->m_ScrollView->setContent(content);
    view->addComponent<ui::TouchArea>()->setBox({0, 0}, {560, 900});
    // The rows are not part of this template: they come from the title and element templates below
    // and are put under this transform.
    layer->m_ParentOfRow = &content->transform();
    return root;
}

GameObject* BuildViewChanceTitle(GameObject* parent) {
    GameObject* root = GameObject::create("UIViewChanceTitle", parent);
    auto* slot = root->addComponent<UIViewChanceTitle>();
    // The box gives the row its size: 70 high for a title and 50 for an element, both 540 wide to
    // fit the view's 560.
    slot->m_Box = root->addComponent<ui::TouchArea>();
    slot->m_Box->setBox({0, 0}, {540, 70});
    AddSprite(root, "name_plate", 540, 64, 2);
    slot->m_LabelOfName = AddLabel(root, 28, 520, 50, 3);
    return root;
}

GameObject* BuildViewChanceElementSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIViewChanceElementSlot", parent);
    auto* slot = root->addComponent<UIViewChanceElementSlot>();
    slot->m_Box = root->addComponent<ui::TouchArea>();
    slot->m_Box->setBox({0, 0}, {540, 50});
    // Three columns for the name, quantity and probability of an EpisodeRules::ChanceRow. Around
    // their centres they cover -270 to -30, 10 to 110 and 120 to 260, so they stay apart and
    // within the row's 540.
    slot->m_LabelOfName = AddLabel(Child(root, "Name", -150, 0), 24, 240, 40, 3);
    slot->m_LabelOfQty = AddLabel(Child(root, "Qty", 60, 0), 24, 100, 40, 3);
    slot->m_LabelOfProb = AddLabel(Child(root, "Prob", 190, 0), 24, 140, 40, 3);
    return root;
}

void OpenEpisodeList() {
    GameManager* gm = GameManager::Instance();
    // An existing list is shown again instead of pushing a second one; a new one is shown from the
    // push's callback, once there is a list to call.
    if (UIEpisode* list = gm->GetObject<UIEpisode>()) {
        list->Show();
        return;
    }
    gm->Push<UIEpisode>(ActionOf<UIEpisode*>([](UIEpisode* list) { list->Show(); }),
                        Constants::kPATH_UI_EPISODE);
}

}  // namespace

// Ties each path constant to its builder. It has to run before any of these screens is pushed or
// fetched by its path.
void RegisterEpisodeTemplates() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_EPISODE, BuildEpisode);
    engine::Resources::registerTemplate(Constants::kPATH_UI_STORY_PROGRESS, BuildStoryProgress);
    engine::Resources::registerTemplate(Constants::kPATH_UI_STORY_PROGRESS_SPOT, BuildStoryProgressSpot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_SPECIAL, BuildSpecial);
    engine::Resources::registerTemplate(Constants::kPATH_UI_EPISODE_CHANGE_POPUP, BuildEpisodeChangePopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_EPISODE_REWARD_POPUP, BuildEpisodeRewardPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_STORY_OBJECT_POPUP, BuildStoryObjectPopup);
    engine::Resources::registerTemplate(Constants::kPATH_UI_VIEW_CHANCE, BuildViewChance);
    engine::Resources::registerTemplate(Constants::kPATH_UI_VIEW_CHANCE_TITLE, BuildViewChanceTitle);
    engine::Resources::registerTemplate(Constants::kPATH_UI_VIEW_CHANCE_ELEMENT_SLOT,
                                        BuildViewChanceElementSlot);
    // The lobby reaches the list and the critical popup through these function slots, so they must
    // be filled before the player can touch the lobby's way in.
    LobbyLinks::Get().m_OpenEpisodeList = OpenEpisodeList;
    LobbyLinks::Get().m_ShowCriticalPopup = UICharacterPopup::PushCriticalPopup;
}
