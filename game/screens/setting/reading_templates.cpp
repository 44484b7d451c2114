// The look of the settings screen's reading rows: a read-aloud switch beside the account deletion, and the
// text speed and text size buttons under them, each naming its current value.
#include "engine/gfx/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/setting/ui_setting_reading.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;
using namespace parts;

// The columns are 304 apart and the buttons 290 wide, which leaves a gap of 14 between them.
constexpr float kLEFT = -152, kRIGHT = 152;
constexpr int kWIDTH = 290;
constexpr int kHEIGHT = 76;

// Returns the caption, not the button. The label is made without a text, so the caller has to
// store it for the component that fills in the value.
ui::Label* ValueButton(GameObject* parent, const char* name, float x, float y, int depth,
                       std::function<void()> onClick) {
    GameObject* button = Child(parent, name, x, y);
    AddPackageSprite(button, "bt_purple", kWIDTH, kHEIGHT, depth);
    ui::Label* label = AddLabel(Child(button, "Caption", 0, 3), 24, kWIDTH - 28, kHEIGHT - 22, depth + 1,
                                engine::gfx::Color::white());
    KeepInBox(label);
    AddButton(button, kWIDTH, kHEIGHT, std::move(onClick));
    button->addComponent<ui::PressedOffset>();
    return label;
}

}  // namespace

namespace SettingReadingRows {

// The click handlers keep the raw rows pointer, so the component is added before the buttons. Both
// sit under the same root object.
UISettingReading* Build(GameObject* parent, int depth) {
    GameObject* root = Child(parent, "Reading");
    auto* rows = root->addComponent<UISettingReading>();

    // -206 is also the height of DropAccountButton in the default tab, so the two have to move
    // together. The next row, at -298, keeps that tab's step of 92.
    GameObject* readAloud = Child(root, "ReadAloudButton", kRIGHT, -206);
    rows->m_SpriteOfReadAloud = AddPackageSprite(readAloud, "plate_light", kWIDTH, kHEIGHT, depth);
    // Measured from the centres, the label covers -134 to 62 and the box starts at 76, so a long
    // text stops 14 short of it.
    rows->m_LabelOfReadAloud = AddLabel(Child(readAloud, "Label", -36, 0), 24, 196, 52, depth + 1, kINK);
    KeepInBox(rows->m_LabelOfReadAloud);
    GameObject* box = Child(readAloud, "Box", 104, 0);
    AddPackageSprite(box, "plate_light", 56, 56, depth + 1);
    rows->m_RootOfCheckReadAloud = Child(box, "Check");
    AddPackageSprite(rows->m_RootOfCheckReadAloud, "check_mark", 44, 44, depth + 2, ui::SpriteType::Simple);
    AddButton(readAloud, kWIDTH, kHEIGHT, [rows] { rows->OnTouchReadAloud(); });

    rows->m_LabelOfTextSpeed =
        ValueButton(root, "TextSpeedButton", kLEFT, -298, depth, [rows] { rows->OnTouchTextSpeed(); });
    rows->m_LabelOfTextSize =
        ValueButton(root, "TextSizeButton", kRIGHT, -298, depth, [rows] { rows->OnTouchTextSize(); });
    return rows;
}

}  // namespace SettingReadingRows
