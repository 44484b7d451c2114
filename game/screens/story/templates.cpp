// Layout of the story stage: sizes, depths and positions of every layer. Character pictures are 640 x 1240
// with the head centred 250 px below the top; the face, eyes and mouth are placed from the body's top centre.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/render_layer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/story/story_templates.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/character/ui_character_slot.h"
#include "game/stage/script/ui_log.h"
#include "game/stage/script/ui_log_slot.h"
#include "game/stage/script/ui_script.h"

namespace StoryTemplates {
namespace {

using engine::GameObject;
namespace ui = engine::ui;

// The gaps leave room for layers built elsewhere on the same scale: illustrations at 20, the
// choices at 70, the logo at 150. The log covers all of these and stays below the debug overlay at
// 300.
constexpr int kBACKGROUND_DEPTH = 0;
constexpr int kCHARACTER_DEPTH = 10;
constexpr int kSCRIPT_DEPTH = 40;
constexpr int kLOG_DEPTH = 200;
// The blink and talk clips list their frame names by hand. Raising a count adds widgets that no
// clip drives until the new names and steps are added there too.
constexpr int kEYE_FRAMES = 2;
constexpr int kMOUTH_FRAMES = 2;
constexpr int kEMOTION_SPRITES = 1;
// The style's navy panel (#1D3557) and coral name plate (#B8434F): white reads on both (12.4 and 5.3 : 1).
constexpr const char* kBOX_SPRITE = "talk_panel";
constexpr const char* kNAME_SPRITE = "name_plate";

GameObject* BuildBackground(GameObject* parent) {
    GameObject* root = GameObject::create("UIBackground", parent);
    root->addComponent<ui::Panel>()->setDepth(kBACKGROUND_DEPTH);
    auto* layer = root->addComponent<UIBackground>();
    auto* texture = parts::Child(root, "Texture", 0, 0)->addComponent<ui::TextureWidget>();
    // Taller than the 1280 game area by 140 at the top and at the bottom.
    texture->setSize(720, 1560);
    layer->m_Texture = texture;
    layer->m_ListOfStretchTexture = {"bg_black", "bg_white"};
    root->setLayerRecursively(ui::kLAYER_STAGE);
    return root;
}

// A frame animation over widgets named by `frames`: at each step's time the frame of that index shows alone
// (-1: none). The pose at the clip's end is the rest pose the slot applies when it is filled.
struct FrameStep {
    float m_Time;
    // Counts from 0 in the order of the frame names, while the widget names count from 1: 0 means
    // "Eyes_1".
    int m_Frame;
};
std::shared_ptr<ui::AnimationClip> FrameClip(const char* name, const std::vector<std::string>& frames,
                                             const std::vector<FrameStep>& steps, float length) {
    auto clip = std::make_shared<ui::AnimationClip>();
    clip->m_Name = name;
    clip->m_Length = length;
    clip->m_Wrap = ui::AnimationWrap::Once;
    // Each frame gets its own track with a key for every step, on or off, so showing one frame
    // also hides the others. For the blink, "Eyes_1" gets 1, 0, 1, 0 and "Eyes_2" gets 0, 1, 0, 0.
    for (size_t f = 0; f < frames.size(); ++f) {
        ui::AnimationTrack track{frames[f], ui::AnimatedProperty::WidgetEnabled, {}};
        for (const FrameStep& step : steps)
            track.m_Keys.push_back({step.m_Time, step.m_Frame == static_cast<int>(f) ? 1.0f : 0.0f});
        clip->m_Tracks.push_back(std::move(track));
    }
    return clip;
}

// The eye frames are lids over the open eyes of the face: half shut, shut, half shut, then none.
std::shared_ptr<ui::AnimationClip> BlinkClip() {
    // The length equals the time of the last step. That step has to fall inside the clip, since it
    // is the one that takes the lids off again.
    return FrameClip("Blink", {"Eyes_1", "Eyes_2"}, {{0, 0}, {0.04f, 1}, {0.1f, 0}, {0.14f, -1}}, 0.14f);
}

// Talking opens and closes the mouth; a line restarts it until the text box has typed the line.
std::shared_ptr<ui::AnimationClip> TalkClip() {
    // "Mouth_2" shows for the first 0.12 s and "Mouth_1" after it. The last step repeats frame 0,
    // so unlike the blink this clip ends with a frame still visible.
    return FrameClip("Talk", {"Mouth_1", "Mouth_2"}, {{0, 1}, {0.12f, 0}, {0.24f, 0}}, 0.24f);
}

// Face, eyes, mouth and emotion are children of the body, so they move with it. The body, face and
// frame textures start disabled because they have no picture yet.
GameObject* BuildCharacterSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UICharacterSlot", parent);
    auto* slot = root->addComponent<UICharacterSlot>();
    GameObject* body = parts::Child(root, "Body", 0, 0);
    slot->m_TextureOfBody = body->addComponent<ui::TextureWidget>();
    // With the pivot at the top centre, the offsets of the parts are measured down from the head
    // end, and the height of the picture does not shift them.
    slot->m_TextureOfBody->setRawPivot(ui::Pivot::Top);
    slot->m_TextureOfBody->setDepth(0);
    slot->m_TextureOfBody->setEnabled(false);
    slot->m_WidgetOfFace = parts::Child(body, "Face", 0, 0)->addComponent<ui::TextureWidget>();
    slot->m_WidgetOfFace->setEnabled(false);

    GameObject* eyes = parts::Child(body, "Eyes", 0, 0);
    slot->m_RootOfEyes = eyes;
    for (int i = 1; i <= kEYE_FRAMES; ++i) {
        auto* frame =
            parts::Child(eyes, "Eyes_" + std::to_string(i), 0, 0)->addComponent<ui::TextureWidget>();
        frame->setDepth(1);
        frame->setEnabled(false);
        slot->m_TextureOfEyes.push_back(frame);
    }
    // The animator sits on the parent of the frames, where the clip's track names match its direct
    // children. Eyes and mouth have one each, so a blink and a talking mouth can run at the same
    // time.
    slot->m_AnimationOfEyes = eyes->addComponent<ui::Animator>();
    slot->m_AnimationOfEyes->addClip(BlinkClip());

    GameObject* mouth = parts::Child(body, "Mouth", 0, 0);
    slot->m_RootOfMouth = mouth;
    for (int i = 1; i <= kMOUTH_FRAMES; ++i) {
        auto* frame =
            parts::Child(mouth, "Mouth_" + std::to_string(i), 0, 0)->addComponent<ui::TextureWidget>();
        frame->setDepth(1);
        frame->setEnabled(false);
        slot->m_TextureOfMouth.push_back(frame);
    }
    slot->m_AnimationOfMouth = mouth->addComponent<ui::Animator>();
    slot->m_AnimationOfMouth->addClip(TalkClip());

    GameObject* emotion = parts::Child(body, "Emotion", 120, -60);
    slot->m_RootOfEmotion = emotion;
    for (int i = 1; i <= kEMOTION_SPRITES; ++i) {
        auto* sprite =
            parts::Child(emotion, "Emotion_" + std::to_string(i), 0, 0)->addComponent<ui::Sprite>();
        sprite->setDepth(2);
        // The sprites are not disabled one by one; the inactive parent below hides them.
        slot->m_SpritesOfEmotion.push_back(sprite);
    }
    emotion->setActive(false);

    // Codes 0, 1 and 2 stand for centre, left and right. With the body's top at y 420, a picture
    // 1240 high ends at -820, past the lower edge of the 1280 area at -640, and the head centre
    // lies at 170.
    slot->m_ListOfPosition = {{0, {0, 420}}, {1, {-190, 420}}, {2, {190, 420}}};
    // All six body codes share one layout: the face on the head centre 250 below the top, the eyes
    // 12 lower and the mouth 62 lower. Other codes get no entry here, and a body with different
    // proportions needs its own.
    for (int code = 1; code <= 6; ++code) {
        slot->m_ListOfBodyPosition.push_back({code, {0, 0}});
        slot->m_ListOfFacePosition.push_back({code, {0, -250}});
        slot->m_ListOfEyesPosition.push_back({code, {0, -262}});
        slot->m_ListOfMouthPosition.push_back({code, {0, -312}});
    }
    root->setActive(false);
    return root;
}

GameObject* BuildCharacter(GameObject* parent) {
    GameObject* root = GameObject::create("UICharacter", parent);
    auto* panel = root->addComponent<ui::Panel>();
    panel->setDepth(kCHARACTER_DEPTH);
    auto* layer = root->addComponent<UICharacter>();
    layer->m_PanelOfCharacter = panel;
    // The slot builder is passed as a function, not as a path, which is why the character slot has
    // no entry in Register.
    layer->m_SlotTemplate = BuildCharacterSlot;
    return root;
}

GameObject* BuildScript(GameObject* parent) {
    GameObject* root = GameObject::create("UIScript", parent);
    root->addComponent<ui::Panel>()->setDepth(kSCRIPT_DEPTH);
    auto* layer = root->addComponent<UIScript>();

    // Centred at -480 and 260 high, the box spans -610 to -350 and so stays 30 above the bottom of
    // the game area.
    GameObject* box = parts::Child(root, "TalkBox", 0, -480);
    parts::AddSprite(box, kBOX_SPRITE, 680, 260, 0);
    layer->m_RootOfTalkBox = box;
    layer->m_LabelOfTalkBox =
        parts::AddParagraph(parts::Child(box, "Label", 0, 40), 30, 600, 40, 2, ui::TextAlign::Left);
    // The top pivot pins the first line, so longer text grows downwards from y 40.
    layer->m_LabelOfTalkBox->setRawPivot(ui::Pivot::Top);

    // The plate spans y 122 to 178 in the box's coordinates and the box ends at 130, so it
    // overlaps the upper edge by 8.
    GameObject* name = parts::Child(box, "Name", -200, 150);
    parts::AddSprite(name, kNAME_SPRITE, 220, 56, 1);
    // Both fields point to the same object, so hiding the name through one hides it for the other.
    layer->m_RootOfName = name;
    layer->m_ObjectOfName = name;
    layer->m_LabelOfName =
        parts::AddParagraph(parts::Child(name, "Label", 0, 0), 28, 200, 40, 3, ui::TextAlign::Center);

    GameObject* chip = parts::Child(box, "FaceChip", -250, 20);
    layer->m_RootOfFaceChip = chip;
    layer->m_SpriteOfFaceChip = chip->addComponent<ui::Sprite>();
    layer->m_SpriteOfFaceChip->setDepth(3);
    chip->setActive(false);

    // This label hangs from the root, not from the box, so it can show while the box is hidden.
    layer->m_LabelOfNoneTalkBoxScript =
        parts::AddParagraph(parts::Child(root, "StageLabel", 0, 0), 34, 620, 40, 2, ui::TextAlign::Center);
    layer->m_LabelOfNoneTalkBoxScript->setEnabled(false);

    // Entry 1 repeats the position the box is built with; move both together.
    layer->m_ListOfPosition = {{0, {0, 0}}, {1, {0, -480}}};
    layer->kNON_NAME_LABEL_POSITION = {0, 60, 0};
    // The default label position and width, and the default name position below, repeat the values
    // used to build those parts. If they drift apart, a reset to the defaults would move the text.
    layer->kDEFAULT_LABEL_POSITION = {0, 40, 0};
    layer->kDEFAULT_LABEL_WIDTH = 600;
    // Moving the label by 60 and narrowing it to 480 gives -180 to 300: room for the chip on the
    // left, with the same right edge as the full width of 600. The name moves by the same 60, from
    // -200 to -140.
    layer->kFACE_CHIP_LABEL_POSIION = {60, 40, 0};
    layer->kFACE_CHIP_LABEL_WIDTH = 480;
    layer->kBOX_POSITION_FOR_CHAR_6 = {0, 300, 0};
    layer->kDEFAULT_NAME_POS = {-200, 150, 0};
    layer->kFACE_CHIP_NAME_POS = {-140, 150, 0};
    // The box ends at -130, so this limit keeps 15 free below the text and leaves 155 of height
    // from the label's top at 40.
    layer->kTALK_BOX_TEXT_BOTTOM = -115;
    return root;
}

GameObject* BuildLog(GameObject* parent) {
    GameObject* root = GameObject::create("UILog", parent);
    root->addComponent<ui::Panel>()->setDepth(kLOG_DEPTH);
    auto* layer = root->addComponent<UILog>();
    parts::AddPlain(parts::Child(root, "Dim", 0, 0), {0, 0, 0, 0.85f}, 720, 1560, 0);
    GameObject* view = parts::Child(root, "ScrollView", 0, 0);
    // The list has a panel of its own because clipping applies to a whole panel; on the root's
    // panel it would cut the dim as well. One depth higher, it draws over the dim.
    auto* panel = view->addComponent<ui::Panel>();
    panel->setDepth(kLOG_DEPTH + 1);
    panel->setClipping(ui::Clipping::SoftClip);
    // Below the options bar at the top of the stage, above the bottom edge.
    panel->setClipRegion({0, -40}, {720, 1120});
    layer->m_ScrollView = view->addComponent<ui::ScrollView>();
    // The clip region is centred at -40 and 1120 high, so its top is at 520 and the content starts
    // 50 below it.
    layer->m_Content = parts::Child(view, "Content", 0, 470);
    layer->m_ScrollView->setContent(layer->m_Content);
    return root;
}

GameObject* BuildLogSlot(GameObject* parent) {
    GameObject* root = GameObject::create("UILogSlot", parent);
    auto* slot = root->addComponent<UILogSlot>();
    GameObject* face = parts::Child(root, "Face", 0, 0);
    slot->m_ObjectOfFace = face;
    slot->m_SpriteOfFace = face->addComponent<ui::Sprite>();
    slot->m_SpriteOfFace->setDepth(3);
    slot->m_LabelOfName =
        parts::AddParagraph(parts::Child(root, "Name", 0, 20), 22, 300, 30, 3, ui::TextAlign::Left);
    slot->m_LabelOfScript =
        parts::AddParagraph(parts::Child(root, "Script", 0, 0), 26, 500, 34, 3, ui::TextAlign::Left);
    slot->m_SpriteOfBox = parts::Child(root, "Box", 0, 0)->addComponent<ui::Sprite>();
    // A sliced sprite keeps its corners intact when resized, so one picture serves boxes of
    // different sizes. Depth 2 puts it behind the face, name and script at 3.
    slot->m_SpriteOfBox->setSpriteType(ui::SpriteType::Sliced);
    slot->m_SpriteOfBox->setDepth(2);
    slot->m_TouchBox = root->addComponent<ui::TouchArea>();
    root->setActive(false);
    return root;
}

}  // namespace

// One call covers the whole group, as it also runs RegisterOptionTemplates. The log layer's
// entries have their own path, kLOG_SLOT.
void Register() {
    engine::Resources::registerTemplate(kBACKGROUND, BuildBackground);
    engine::Resources::registerTemplate(kCHARACTER, BuildCharacter);
    engine::Resources::registerTemplate(kSCRIPT, BuildScript);
    engine::Resources::registerTemplate(kLOG, BuildLog);
    engine::Resources::registerTemplate(kLOG_SLOT, BuildLogSlot);
    RegisterOptionTemplates();
}

}  // namespace StoryTemplates
