// The look of the notice popup, its slot and the item popup.
#include "engine/res/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/notice/notice_screens.h"
#include "game/screens/notice/ui_item_popup.h"
#include "game/screens/notice/ui_notice.h"
#include "game/screens/parts/template_parts.h"
#include "game/stage/select/ui_select.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// The notice's root panel takes 480 and its scroll view 481, so the item popup's 560 ranks higher
// than both.
constexpr int kDEPTH_NOTICE = 480;
constexpr int kDEPTH_ITEM_POPUP = 560;
constexpr int kNOTICE_WIDTH = 640;
constexpr int kNOTICE_VIEW_HEIGHT = 900;
constexpr int kTEXT_NOTICE_TITLE = 7040;
constexpr int kTEXT_CLOSE = 7041;
constexpr int kTEXT_OBTAINED = 20043;

// Builds the tree and hands the layer its scroll view and slot parent. m_SlotTemplate is left
// empty, which makes UIBaseNotice::Initialization fall back to kPATH_SLOT.
GameObject* BuildNotice(GameObject* parent) {
    GameObject* root = GameObject::create("UINotice", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_NOTICE);
    auto* layer = root->addComponent<UINotice>();
    AddDim(root);
    AddSprite(Child(root, "Frame", 0, -10), "popup_frame", kNOTICE_WIDTH + 40, kNOTICE_VIEW_HEIGHT + 200, 1);
    GameObject* title = Child(root, "Title", 0, 520);
    AddSprite(title, "name_plate", 300, 70, 2);
    AddTextLabel(title, kTEXT_NOTICE_TITLE, 32, 280, 56, 3)->setColor(engine::gfx::Color::white());

    GameObject* view = Child(root, "ScrollView", 0, 0);
    auto* panel = view->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_NOTICE + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kNOTICE_WIDTH, kNOTICE_VIEW_HEIGHT});
    // The clip region is centred on the view, so its top edge is at 900 / 2 = 450. The content
    // starts there and the slots hang below it, which puts the first picture's top edge at the top
    // of the view.
    GameObject* content = Child(view, "Content", 0, kNOTICE_VIEW_HEIGHT / 2.0f);
    layer->m_Scrollview = view->addComponent<ui::ScrollView>();
    layer->m_Scrollview->setContent(content);
    view->addComponent<ui::TouchArea>()->setBox({0, 0}, {kNOTICE_WIDTH, kNOTICE_VIEW_HEIGHT});
    layer->m_ParentOfSlot = &content->transform();

    GameObject* close = Child(root, "CloseButton", 0, -530);
    AddSprite(close, "bt_gray", 240, 80, 2);
    AddTextLabel(Child(close, "Caption"), kTEXT_CLOSE, 28, 220, 56, 3)->setColor(engine::gfx::Color::white());
    AddButton(close, 240, 80, [layer] { layer->OnTouchClose(); });
    return root;
}

GameObject* BuildNoticeSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UINoticeSlot", parent);
    auto* slot = root->addComponent<UINoticeSlot>();
    GameObject* picture = Child(root, "Picture");
    slot->m_Texture = picture->addComponent<ui::TextureWidget>();
    slot->m_Texture->setDepth(2);
    // No picture yet, so the height is 0; UIBaseNoticeSlot::UpdateTexture sets the real size once
    // one is loaded.
    slot->m_Texture->setSize(kNOTICE_WIDTH, 0);
    // The touch box starts empty too, and UpdateTexture grows it to the picture's size.
    AddButton(root, 0, 0, [slot] { slot->OnTouch(); });
    // AddButton is what adds the TouchArea, so this lookup has to follow it.
    slot->m_BoxCollider = root->getComponent<ui::TouchArea>();
    return root;
}

GameObject* BuildItemPopup(GameObject* parent) {
    GameObject* root = GameObject::create("UIItemPopup", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ITEM_POPUP);
    auto* layer = root->addComponent<UIItemPopup>();
    AddDim(root);
    // Covers the same 720 x 1560 as the dim, so a touch outside the box steps on just as the
    // button does.
    AddButton(Child(root, "TapArea"), 720, 1560, [layer] { layer->OnTouchNext(); });
    GameObject* box = Child(root, "Box");
    // The appearance animation scales this object, so the frame and its contents grow while the
    // dim, a sibling, keeps its size.
    layer->m_Animation = box;
    AddSprite(box, "popup_frame", 480, 460, 1);
    GameObject* title = Child(box, "Title", 0, 150);
    AddSprite(title, "name_plate", 260, 64, 2);
    layer->m_LabelOfTitle = AddTextLabel(title, kTEXT_OBTAINED, 30, 240, 52, 3);
    layer->m_LabelOfTitle->setColor(engine::gfx::Color::white());
    layer->m_SpriteOfIcon =
        AddSprite(Child(box, "Icon", 0, 20), "white", 120, 120, 2, ui::SpriteType::Simple);
    layer->m_LabelOfItem = KeepInBox(AddLabel(Child(box, "Item", 0, -90), 30, 420, 50, 2));
    GameObject* next = Child(box, "NextButton", 0, -160);
    AddSprite(next, "bt_purple", 200, 70, 2);
    AddTextLabel(Child(next, "Caption"), 1000, 28, 180, 50, 3)->setColor(engine::gfx::Color::white());
    AddButton(next, 200, 70, [layer] { layer->OnTouchNext(); });
    return root;
}

}  // namespace

namespace NoticeScreens {

// Must run before either popup is pushed or a slot is pooled, since those ask for the templates by
// these paths. Both reward links end in UIItemPopup::Show, so grants from different screens share
// one queue while the popup is live.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_NOTICE, BuildNotice);
    engine::Resources::registerTemplate(UIBaseNotice::kPATH_SLOT, BuildNoticeSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ITEM_POPUP, BuildItemPopup);
    LobbyLinks::Get().m_ShowItemPopup = [](const std::deque<ItemQtyData>& items) {
        UIItemPopup::Show(items);
    };
    UISelect::s_ShowItemReward = [](const ItemQtyData& item) { UIItemPopup::Show({item}); };
}

// The keys match the names the builders give their root objects. The casts are unchecked, so each
// action must be run with the layer its key names; both take the same path as a touch.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    actions["UINotice"] = [](SLayer* top) {
        static_cast<UINotice*>(top)->OnTouchClose();
        return true;
    };
    actions["UIItemPopup"] = [](SLayer* top) {
        static_cast<UIItemPopup*>(top)->OnTouchNext();
        return true;
    };
}

}  // namespace NoticeScreens
