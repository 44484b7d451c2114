/*
 * Builds the gallery's object tree: small helpers create a named, placed object and put a sprite
 * or label on it, and one long function combines them into working widgets, laid out by fixed
 * coordinates. Interactive parts join a picture, a touch area and a state component on one object,
 * with captions, fills and marks as child objects. Order matters where a component is handed
 * objects or measures them: those objects come first. A small stepped component turns one card as
 * time passes.
 */
#include "engine/gallery/gallery_scene.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/gallery/gallery_atlas.h"
#include "engine/ui/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/render_layer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/toolkit_step.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"

namespace engine::gallery {

namespace {

using ui::Label;
using ui::Sprite;
using ui::SpriteType;

constexpr gfx::Color kINK{0.18f, 0.16f, 0.24f, 1.0f};

// The position is relative to the parent, so moving a parent carries its children along; z stays 0
// and stacking is left to widget depths.
GameObject* place(const char* name, GameObject* parent, float x, float y) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setLocalPosition({x, y, 0});
    return o;
}

Sprite* sprite(GameObject* o, const gfx::AtlasPtr& atlas, const char* name, SpriteType type, int w, int h,
               int depth) {
    auto* s = o->addComponent<Sprite>();
    s->setAtlas(atlas);
    s->setSpriteName(name);
    s->setSpriteType(type);
    s->setSize(w, h);
    s->setDepth(depth);
    return s;
}

Label* label(GameObject* o, const std::string& text, int size, gfx::Color color, int depth,
             ui::TextAlign align = ui::TextAlign::Center) {
    auto* l = o->addComponent<Label>();
    l->setFontSize(size);
    l->setColor(color);
    l->setAlign(align);
    l->setDepth(depth);
    l->setText(text);
    return l;
}

// Turns a card about the vertical axis (a quarter turn a second): its width squashes by the cosine and
// the card shows mirrored past 90 degrees.
class CardTurn : public ui::Stepped {
    ENGINE_COMPONENT_NAMED(CardTurn, ui::Stepped, "engine::gallery::CardTurn")
public:
    void toolkitStep(float dt) override {
        m_Time += dt;
        // The angle is computed from total time, not added to the transform, so it starts near 40
        // degrees and reaches 130 after one second, 40 + 1 x 90. That is past 90, so the card then
        // shows mirrored.
        gameObject().transform().setLocalEulerAngles({0, 40.0f + m_Time * 90.0f, 0});
    }

private:
    float m_Time = 0;
};

}  // namespace

// The returned pointers do not own their objects: the scene does, and they must not be used after
// it is cleared.
GalleryObjects buildGallery(int screenWidth, int screenHeight) {
    GalleryObjects out;
    gfx::AtlasPtr atlas = makeGalleryAtlas();

    GameObject* root = GameObject::create("UI Root");
    root->setTag(ui::kUI_ROOT_TAG);
    root->addComponent<ui::UiRoot>()->setScreenSize(screenWidth, screenHeight);
    out.m_Root = root;
    GameObject::create("UI Camera", root)->addComponent<ui::UiCamera>(ui::CameraKind::Interface);
    GameObject* stageCamera = GameObject::create("Stage Camera", root);
    stageCamera->setTag(ui::kMAIN_CAMERA_TAG);
    stageCamera->addComponent<ui::UiCamera>(ui::CameraKind::Stage);

    // Stage: a background picture seen by the stage camera.
    GameObject* stage = place("Stage", root, 0, 0);
    stage->setLayer(ui::kLAYER_STAGE);
    auto* background = stage->addComponent<ui::TextureWidget>();
    background->setTexture(makeGradientTexture(180, 390));
    background->setSize(720, 1560);

    GameObject* screen = place("Gallery", root, 0, 0);
    screen->addComponent<ui::Panel>()->setDepth(1);
    sprite(place("Card", screen, 0, -45), atlas, "panel", SpriteType::Sliced, 680, 1170, 0);

    label(place("Title", screen, 0, 600), "[b]Widget gallery[/b]  [E07020]위젯 갤러리[-]", 40, kINK, 2);

    auto* korean =
        label(place("Korean", screen, 0, 470),
              "[b]안녕하세요![/b] [3A7BD5]등대 우체국[-]에 오신 것을 환영합니다. 오늘도 [i]편지[/i]가 "
              "[u]도착[/u]했어요. [s]지난 소식[/s] [C03030]새 소식[-]",
              28, kINK, 2, ui::TextAlign::Left);
    korean->setOverflow(ui::Overflow::ResizeHeight);
    korean->setSize(620, 40);

    auto* english =
        label(place("English", screen, 0, 375),
              "The [D04040]lighthouse[-] post office opens at [b]dawn[/b]; [u]letters[/u] wait in "
              "the [i]fog[/i], [s]late[/s] [40A040]on time[-].",
              26, kINK, 2, ui::TextAlign::Left);
    english->setOverflow(ui::Overflow::ResizeHeight);
    english->setSize(620, 40);

    // A sliced button with a caption, a press offset and a touch area; a grey one beside it.
    GameObject* button = place("Button", screen, -160, 280);
    sprite(button, atlas, "button", SpriteType::Sliced, 300, 90, 2);
    auto* caption = label(place("Caption", button, 0, 0), "[b]확인[/b] OK", 34, gfx::Color::white(), 3);
    caption->setEffect(ui::LabelEffect::Outline);
    caption->setEffectColor({0.45f, 0.1f, 0.12f, 1});
    button->addComponent<ui::TouchArea>()->fitToWidgets();
    button->addComponent<ui::Button>();
    button->addComponent<ui::PressedOffset>();
    out.m_Button = button;

    // Only looks like a button: it gets no touch area and no Button component, so there is nothing
    // on it to press.
    GameObject* gray = place("Button Off", screen, 170, 280);
    sprite(gray, atlas, "button_gray", SpriteType::Sliced, 240, 70, 2);
    label(place("Caption", gray, 0, 0), "Disabled", 28, {0.92f, 0.92f, 0.95f, 1}, 3);

    // A toggle that is on: box, check mark, caption.
    GameObject* toggle = place("Toggle", screen, -270, 170);
    sprite(toggle, atlas, "check_box", SpriteType::Simple, 48, 48, 2);
    GameObject* tick = place("Tick", toggle, 0, 0);
    sprite(tick, atlas, "check_mark", SpriteType::Simple, 48, 48, 3);
    // With the pivot on the left, the text starts at x = 40 and grows to the right; the 48-wide
    // box ends at 24, which leaves a gap of 16.
    label(place("Caption", toggle, 40, 0), "Sound 사운드", 26, kINK, 3, ui::TextAlign::Left)
        ->setRawPivot(ui::Pivot::Left);
    toggle->addComponent<ui::TouchArea>()->fitToWidgets();
    auto* toggleState = toggle->addComponent<ui::Toggle>();
    toggleState->setCheckmark(tick);
    toggleState->setValue(true, false);

    // A text field showing its placeholder.
    GameObject* input = place("Input", screen, 130, 170);
    sprite(input, atlas, "field", SpriteType::Sliced, 360, 64, 2);
    // The field is 360 wide with its left edge at -180, so a left-pivoted label at -160 leaves a
    // margin of 20.
    auto* inputLabel = label(place("Text", input, -160, 0), "", 26, kINK, 3, ui::TextAlign::Left);
    inputLabel->setRawPivot(ui::Pivot::Left);
    auto* field = input->addComponent<ui::TextInputField>();
    field->setLabel(inputLabel);
    field->setPlaceholder("이름을 입력하세요");
    input->addComponent<ui::TouchArea>()->fitToWidgets();
    out.m_Input = input;

    // A slider at 35 %: track, filled foreground and a knob that follows the value.
    GameObject* slider = place("Slider", screen, 0, 70);
    sprite(slider, atlas, "gauge_bg", SpriteType::Sliced, 520, 24, 2);
    auto* sliderFill =
        sprite(place("Fill", slider, 0, 0), atlas, "gauge_fill", SpriteType::Filled, 520, 24, 3);
    sliderFill->setColor({0.6f, 0.7f, 1.0f, 1});
    GameObject* knob = place("Knob", slider, 0, 0);
    sprite(knob, atlas, "knob", SpriteType::Simple, 44, 44, 4);
    // The box is set by hand to be larger than the 520 x 24 track: 20 more at each end and 18
    // above and below, which makes the thin bar easier to grab.
    slider->addComponent<ui::TouchArea>()->setBox({0, 0}, {560, 60});
    auto* sliderState = slider->addComponent<ui::Slider>();
    sliderState->setForeground(sliderFill);
    // Maps 0..1 to the track's ends, -260 and 260; 0.35 gives -260 + 182 = -78. The knob pointer
    // is captured by value, so the knob must live as long as the slider can call this.
    auto placeKnob = [knob](float value) { knob->transform().setLocalPosition({-260 + 520 * value, 0, 0}); };
    sliderState->addOnChange(placeKnob);
    sliderState->setValue(0.35f);
    // Places the knob directly, so its start does not depend on setValue reporting the change; a
    // second call with the same value changes nothing.
    placeKnob(0.35f);

    // A filled gauge with its value.
    GameObject* gauge = place("Gauge", screen, -40, -10);
    sprite(gauge, atlas, "gauge_bg", SpriteType::Sliced, 440, 28, 2);
    // The fill amount and the text beside it are separate constants: nothing links 0.7 to "70%",
    // so change them together.
    sprite(place("Fill", gauge, 0, 0), atlas, "gauge_fill", SpriteType::Filled, 440, 28, 3)
        ->setFillAmount(0.7f);
    label(place("Value", gauge, 270, 0), "70%", 26, kINK, 3);

    // Icons laid out by a grid that sorts them by name; the first one flips through frames.
    GameObject* grid = place("Grid", screen, 0, -100);
    // Creation runs from 5 down to 0, the reverse of name order, so the row reads 0 to 5 only
    // because of the sort. Single digits keep text order and number order the same.
    for (int i = 5; i >= 0; --i) {
        std::string name = "icon_" + std::to_string(i);
        sprite(place(name.c_str(), grid, 0, 0), atlas, name.c_str(), SpriteType::Simple, 64, 64, 2);
    }
    auto* layout = grid->addComponent<ui::Grid>();
    layout->settings().m_CellWidth = 90;
    layout->settings().m_CellHeight = 80;
    layout->settings().m_Align = ui::GridAlign::Center;
    layout->setSortByName(true);
    layout->reposition();
    auto* frames = grid->findChild("icon_0")->addComponent<ui::Animator>();
    frames->addClip(ui::AnimationClip::frames(
        "flip", {"icon_0", "icon_1", "icon_2", "icon_3", "icon_4", "icon_5"}, 3.0f, ui::AnimationWrap::Loop));
    frames->play("flip");

    // A scroll view: a soft-clipped panel over rows that run past its bottom edge.
    sprite(place("Frame", screen, 0, -300), atlas, "field", SpriteType::Sliced, 620, 250, 1)
        ->setColor({0.85f, 0.82f, 0.78f, 1});
    GameObject* scroll = place("Scroll View", screen, 0, -300);
    auto* scrollPanel = scroll->addComponent<ui::Panel>();
    scrollPanel->setDepth(2);
    scrollPanel->setClipping(ui::Clipping::SoftClip);
    // The clip region and the touch area below use the same box, so drags are picked up just where
    // rows are visible; keep both in step.
    scrollPanel->setClipRegion({0, 0}, {600, 230});
    scrollPanel->setClipSoftness({0, 18});
    scroll->addComponent<ui::TouchArea>()->setBox({0, 0}, {600, 230});
    GameObject* content = place("Content", scroll, 0, 60);
    for (int i = 0; i < 7; ++i) {
        // A step of 66 for rows 56 high leaves gaps of 10. With the content at 60, row i starts at
        // 100 - 66i in the scroll view: row 4 at -164 is already past the lower clip edge at -115.
        GameObject* row = place("Row", content, 0, 40.0f - i * 66.0f);
        sprite(row, atlas, "field", SpriteType::Sliced, 560, 56, 1);
        std::string text = "[b]" + std::to_string(i + 1) + ".[/b] " +
                           (i % 2 ? std::string("편지 목록 항목") : std::string("Letter list row"));
        label(place("Text", row, -260, 0), text, 24, kINK, 2, ui::TextAlign::Left)
            ->setRawPivot(ui::Pivot::Left);
    }
    auto* scrolling = scroll->addComponent<ui::ScrollView>();
    scrolling->setContent(content);
    // Called once the rows exist and the content is set, so that the bounds can take in all seven.
    scrolling->updateBounds();

    // A texture widget with a runtime picture, a ping-pong position tween, a card turning about the
    // vertical axis and a particle emitter.
    auto* picture = place("Picture", screen, -230, -510)->addComponent<ui::TextureWidget>();
    picture->setTexture(makeGradientTexture(160, 160));
    picture->setSize(160, 160);
    picture->setDepth(2);

    // The extra parent gives the tween its own origin at x = 40, so the start of -60 here is -20
    // on the gallery screen.
    GameObject* tweened = place("Tweened", place("Tween", screen, 40, -455), -60, 0);
    sprite(tweened, atlas, "icon_3", SpriteType::Simple, 56, 56, 3);
    auto* tween = ui::TweenPosition::begin(*tweened, 1.0f, {120, 0, 0});
    tween->setTiming(1.0f, 0.0f, ui::TweenStyle::PingPong);
    tween->setEase(ui::Ease::EaseInOut);
    out.m_Tweened = tweened;

    GameObject* card = place("Card Turn", screen, 60, -535);
    sprite(card, atlas, "button", SpriteType::Sliced, 120, 80, 3);
    label(place("Caption", card, 0, 0), "R", 30, gfx::Color::white(), 4);
    card->addComponent<CardTurn>();

    GameObject* particles = place("Particles", screen, 250, -560);
    auto* emitter = particles->addComponent<ui::ParticleEmitter>();
    // A reference, not a copy: the assignments below change the emitter itself and are done before
    // play().
    ui::ParticleSettings& settings = emitter->settings();
    settings.m_Looping = true;
    settings.m_Duration = 1.0f;
    settings.m_EmissionRate = 60;
    settings.m_AngleMin = 60;
    settings.m_AngleMax = 120;
    settings.m_SpeedMin = 60;
    settings.m_SpeedMax = 140;
    settings.m_SizeStart = 30;
    settings.m_SizeEnd = 10;
    settings.m_Seed = 7;
    emitter->setTexture(makeDotTexture(32));
    emitter->setColor({1.0f, 0.55f, 0.15f, 1.0f});
    emitter->setDepth(5);
    emitter->play();
    out.m_Particles = particles;

    // Popup layer: a toast drawn above every UI panel.
    GameObject* toast = place("Toast", root, 0, -640 + 44);
    sprite(toast, atlas, "button_gray", SpriteType::Sliced, 420, 56, 0)->setAlpha(0.9f);
    label(place("Text", toast, 0, 0), "Popup layer · 팝업", 26, gfx::Color::white(), 1);
    // Comes last because it reaches only the children that exist by now; a text added later would
    // keep its own layer.
    toast->setLayerRecursively(ui::kLAYER_POPUP);
    return out;
}

}  // namespace engine::gallery
