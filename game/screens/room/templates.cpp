// The look of the rooms panel, its tiles, an opened room with its gifts, and the favor effect.
#include "engine/gfx/color.h"
#include "engine/res/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/room/room_screens.h"
#include "game/screens/room/ui_favor_effect.h"
#include "game/screens/room/ui_room.h"
#include "game/screens/room/ui_room_info.h"
#include "game/stage/select/ui_select.h"
#include "game/tables/constants.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// The room panel lies lowest, an opened room over it, and the favor effect over both.
constexpr int kDEPTH_ROOM = 110;
constexpr int kDEPTH_ROOM_INFO = 200;
constexpr int kDEPTH_FAVOR_EFFECT = 460;
constexpr int kTILE_WIDTH = 300;
constexpr int kTILE_HEIGHT = 310;
// A gift plate is 136 wide, so a cell leaves 14 between neighbours.
constexpr int kGIFT_CELL = 150;
constexpr int kGIFT_LIST_WIDTH = 640;
constexpr int kTEXT_TITLE = 20035;
constexpr int kTEXT_FAVOR = 20050;
constexpr int kTEXT_NO_GIFTS = 20205;
const engine::gfx::Color kHEART{0.95f, 0.45f, 0.55f, 1};

// A gauge growing to the right from its left end, its fill sprite returned.
ui::Sprite* Gauge(GameObject* parent, float x, float y, int width, int height, int depth) {
    // The line sits at the left end, because both sprites have a left pivot. A gauge 240 wide at x
    // 0 starts at -120 and ends at 120.
    GameObject* line = Child(parent, "Gauge", x - width / 2.0f, y);
    AddSprite(line, "gauge_bg", width, height, depth)->setRawPivot(ui::Pivot::Left);
    // The fill is inset by 4 on each side, hence the width less 8, and lies one depth above its
    // background. It is of the Filled type because the screens drive it through setFillAmount.
    auto* fill = AddSprite(Child(line, "Fill", 4, 0), "gauge_fill", width - 8, height - 8, depth + 1,
                           ui::SpriteType::Filled);
    fill->setRawPivot(ui::Pivot::Left);
    return fill;
}

ui::ParticleEmitter* Hearts(GameObject* object, float duration, bool looping) {
    auto* particle = object->addComponent<ui::ParticleEmitter>();
    ui::ParticleSettings& s = particle->settings();
    s.m_Duration = duration;
    s.m_Looping = looping;
    // A starting rate only: UIFavorEffect::Play replaces it with the rate for the size of the
    // gain.
    s.m_EmissionRate = 8;
    s.m_LifeMin = 0.6f;
    s.m_LifeMax = 1.1f;
    s.m_SpeedMin = 60;
    s.m_SpeedMax = 140;
    s.m_AngleMin = 60;
    s.m_AngleMax = 120;
    s.m_SpawnRadius = 50;
    s.m_SizeStart = 18;
    s.m_SizeEnd = 6;
    particle->setColor(kHEART);
    particle->setTexture(parts::ParticleTexture("particle_heart"));
    // Looping hearts start as soon as their object is switched on, which is how a tile shows a
    // full favor. The others wait for play(), so the favor effect can set the rate first.
    particle->setPlayOnEnable(looping);
    return particle;
}

GameObject* BuildRoom(GameObject* parent) {
    GameObject* root = GameObject::create("UIRoom", parent);
    // The position is the negative of the strip's value for Room, so the two cancel out when the
    // strip stands there.
    root->transform().setLocalPosition({-UILobbyNav::StripX(UILobbyNav::kSTATE::Room), 0, 0});
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ROOM);
    auto* layer = root->addComponent<UIRoom>();
    AddPlain(Child(root, "Backdrop"), {0.89f, 0.93f, 0.95f, 1}, 720, 1560, 0);
    GameObject* title = Child(root, "Title", 0, 505);
    AddSprite(title, "name_plate", 240, 64, 1);
    KeepInBox(AddTextLabel(title, kTEXT_TITLE, 30, 220, 50, 2))->setColor(engine::gfx::Color::white());
    // Two columns and three rows. The centres are at x -160 and 160, which leaves 20 between tiles
    // 300 wide, and at y 300, -24 and -348, which leaves 14 between tiles 310 high. The integer
    // division i / 2 gives the row. UIRoom::Initialization sizes its pool and places its tiles by
    // this list, in table order, so the anchors must be in it before that runs.
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kTILE_WIDTH / 2.0f + 10);
        const float y = 300.0f - static_cast<float>(i / 2) * (kTILE_HEIGHT + 14);
        layer->m_ListOfAnchor.push_back(Child(root, "Anchor_" + std::to_string(i), x, y));
    }
    return root;
}

GameObject* BuildRoomSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIRoomSlot", parent);
    auto* slot = root->addComponent<UIRoomSlot>();
    AddSprite(root, "episode_box_2_select_del_2", kTILE_WIDTH, kTILE_HEIGHT, 2);
    GameObject* face = Child(root, "Face", 0, 60);
    // The white sprite only holds the place: UpdateThumbnail puts the character's face on it and
    // tints it while the room is locked.
    slot->m_SpriteOfIcon = AddSprite(face, "white", 120, 120, 3, ui::SpriteType::Simple);
    // UpdateFavor switches this object on at full favor, and the looping hearts begin with it.
    // Their depth of 5 keeps them over the face and the lock.
    GameObject* max = Child(face, "MaxFavor");
    Hearts(max, 1.2f, true)->setDepth(5);
    slot->m_RootOfMaxFavor = max;
    GameObject* lock = Child(face, "Lock");
    AddSprite(lock, "lock", 64, 64, 4, ui::SpriteType::Simple);
    slot->m_RootOfLock = lock;
    slot->m_LabelOfName = KeepInBox(AddLabel(Child(root, "Name", 0, -30), 26, 260, 40, 3, kINK));
    slot->m_SpriteOfGauge = Gauge(root, 0, -80, 240, 28, 3);
    slot->m_LabelOfFavorRate = KeepInBox(AddLabel(Child(root, "FavorRate", 0, -118), 22, 200, 32, 3, kINK));
    // The button covers the whole tile, locked or not; UIRoomSlot::OnTouch decides between opening
    // the room and the toast. The captured pointer belongs to the same object as the button.
    AddButton(root, kTILE_WIDTH, kTILE_HEIGHT, [slot] { slot->OnTouch(); });
    return root;
}

GameObject* BuildGiftSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UIGiftSlot", parent);
    auto* slot = root->addComponent<UIGiftSlot>();
    AddSprite(root, "plate_light", 136, 150, 2);
    slot->m_SpriteOfIcon =
        AddSprite(Child(root, "Icon", 0, 14), "white", 100, 100, 3, ui::SpriteType::Simple);
    slot->m_LabelOfQty = AddLabel(Child(root, "Qty", 0, -54), 22, 120, 30, 4, kINK);
    // The veil has depth 5 to cover both the icon at 3 and the quantity at 4. It is only a look:
    // UIGiftSlot::OnTouch asks the rules again instead of reading it.
    GameObject* disable = Child(root, "Disable");
    AddSprite(disable, "white", 136, 150, 5, ui::SpriteType::Simple)->setColor({0.2f, 0.2f, 0.25f, 0.55f});
    slot->m_RootOfDisable = disable;
    AddButton(root, 136, 150, [slot] { slot->OnTouch(); });
    return root;
}

GameObject* BuildRoomInfo(GameObject* parent) {
    GameObject* root = GameObject::create("UIRoomInfo", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_ROOM_INFO);
    auto* layer = root->addComponent<UIRoomInfo>();
    GameObject* backdrop = Child(root, "Backdrop");
    AddPlain(backdrop, {0.96f, 0.9f, 0.82f, 1}, 720, 1560, 0);
    // The blocker keeps touches on the backdrop from reaching the screens below.
    AddBlocker(backdrop);
    // The floor spans y -780 to -340, so it ends flush with the bottom of the backdrop, which is
    // 1560 high.
    AddPlain(Child(root, "Floor", 0, -560), {0.78f, 0.64f, 0.5f, 1}, 720, 440, 1);
    GameObject* character = Child(root, "Character", 0, -250);
    layer->m_TextureOfCharacter = character->addComponent<ui::TextureWidget>();
    // The depth comes from UIRoomInfo, so a change there has to be checked against the backdrop
    // and floor at 0 and 1 and the plates at 60.
    layer->m_TextureOfCharacter->setDepth(UIRoomInfo::kCHARACTER_DEPTH);

    GameObject* header = Child(root, "Header", 0, 490);
    AddSprite(header, "plate_light", 560, 110, 60);
    layer->m_LabelOfName = KeepInBox(AddLabel(Child(header, "Name", 0, 22), 28, 420, 40, 61, kINK));
    KeepInBox(AddTextLabel(Child(header, "Favor", -200, -24), kTEXT_FAVOR, 20, 100, 28, 61))->setColor(kINK);
    layer->m_SpriteOfGauge = Gauge(header, 20, -24, 260, 24, 61);
    layer->m_LabelOfFavorRate = AddLabel(Child(header, "FavorRate", 210, -24), 22, 90, 28, 61, kINK);

    GameObject* back = Child(root, "BackButton", -310, 490);
    AddSprite(back, "back_mark", 64, 64, 62, ui::SpriteType::Simple);
    // The touch box is larger than the 64 wide mark. It calls the same method as the back key, so
    // both ways out play the sound and close the room.
    AddButton(back, 80, 80, [layer] { layer->OnEscapeEvent(); });

    GameObject* talk = Child(root, "Talk", 0, 330);
    AddSprite(talk, "talk_box", 600, 120, 60);
    layer->m_LabelOfTalk = KeepInBox(AddLabel(Child(talk, "Line"), 26, 540, 84, 61, kINK));
    // The whole box is kept, not just its label, because ShowLine hides it when the character has
    // nothing to say.
    layer->m_RootOfTalk = talk;

    GameObject* gifts = Child(root, "Gifts", 0, -400);
    AddSprite(gifts, "plate_dark", 690, 200, 60);
    GameObject* list = Child(gifts, "List");
    // The list has a panel of its own so that the clipping cuts the gifts alone, and it lies one
    // depth above the room's panel.
    auto* panel = list->addComponent<ui::Panel>();
    panel->setDepth(kDEPTH_ROOM_INFO + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    panel->setClipRegion({0, 0}, {kGIFT_LIST_WIDTH, 170});
    // The content starts at the left edge of the clip region, -320. The grid is moved half a cell
    // further, to -245, so that the first gift, centred on its cell, begins at that edge and is
    // not cut.
    GameObject* content = Child(list, "Content", -kGIFT_LIST_WIDTH / 2.0f, 0);
    layer->m_Scrollview = list->addComponent<ui::ScrollView>();
    layer->m_Scrollview->setContent(content);
    // The touch box matches the clip region, so the list takes touches just where it is visible.
    list->addComponent<ui::TouchArea>()->setBox({0, 0}, {kGIFT_LIST_WIDTH, 170});
    GameObject* grid = Child(content, "Grid", kGIFT_CELL / 2.0f, 0);
    layer->m_Grid = grid->addComponent<ui::Grid>();
    layer->m_Grid->settings().m_Arrangement = ui::GridArrangement::Horizontal;
    layer->m_Grid->settings().m_CellWidth = kGIFT_CELL;
    layer->m_Grid->settings().m_CellHeight = 170;
    // UIGiftSlot::UpdateUI names each slot, and that name decides its place here.
    layer->m_Grid->setSortByName(true);
    GameObject* empty = Child(gifts, "Empty");
    KeepInBox(AddTextLabel(empty, kTEXT_NO_GIFTS, 26, 600, 60, 61))->setColor(engine::gfx::Color::white());
    // Refresh shows this text when no gift tile was made.
    layer->m_RootOfEmpty = empty;
    return root;
}

GameObject* BuildFavorEffect(GameObject* parent) {
    GameObject* root = GameObject::create("UIFavorEffect", parent);
    root->addComponent<ui::Panel>()->setDepth(kDEPTH_FAVOR_EFFECT);
    auto* layer = root->addComponent<UIFavorEffect>();
    AddDim(root, 0.45f);
    AddSprite(Child(root, "Card"), "popup_frame", 460, 380, 1);
    GameObject* face = Child(root, "Face", 0, 70);
    layer->m_SpriteOfFace = AddSprite(face, "white", 120, 120, 2, ui::SpriteType::Simple);
    // Not looping, so the hearts wait for UIFavorEffect::Play. The duration of 1.5 is also how
    // long the gauge takes to fill and the effect stays open.
    layer->m_Particle = Hearts(Child(face, "Hearts"), 1.5f, false);
    layer->m_Particle->setDepth(4);
    layer->m_SpriteOfGauge = Gauge(root, 0, -50, 360, 32, 2);
    layer->m_LabelOfGain = KeepInBox(AddLabel(Child(root, "Gain", 0, -110), 28, 380, 44, 3, kINK));
    return root;
}

}  // namespace

namespace RoomScreens {

// The screens are pushed and pooled by these paths, so this has to run before any of them is first
// asked for.
void Install() {
    engine::Resources::registerTemplate(Constants::kPATH_UI_ROOM, BuildRoom);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ROOM_SLOT, BuildRoomSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_ROOM_INFO, BuildRoomInfo);
    engine::Resources::registerTemplate(Constants::kPATH_UI_GIFT_SLOT, BuildGiftSlot);
    engine::Resources::registerTemplate(Constants::kPATH_UI_FAVOR_EFFECT, BuildFavorEffect);
    // A choice's favor reward is granted with the clear: the effect shows the gain still to come.
    UISelect::s_ShowFavorReward = [](int characterIndex, int favor) {
        // The lambda captures nothing from here, so it stays valid for as long as the hook is set.
        GameManager::Instance()->Push<UIFavorEffect>(
            [characterIndex, favor](UIFavorEffect* effect) {
                effect->UpdateUIBeforeGrant(characterIndex, favor);
            },
            Constants::kPATH_UI_FAVOR_EFFECT);
    };
}

}  // namespace RoomScreens
