// The text size of the reading settings on the text box's labels.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/stage/script/ui_base_script.h"

namespace {

constexpr int kMIN_FONT_SIZE = 16;

}  // namespace

void UIBaseScript::ApplyTextSize(const std::string& text) {
    engine::ui::Label* label = GetLabelWithType();
    if (!label)
        return;
    const bool isTalkBox = label == m_LabelOfTalkBox;
    int& base = isTalkBox ? m_FontSizeOfTalkBox : m_FontSizeOfStage;
    if (base == 0)
        base = label->fontSize();
    int size = static_cast<int>(std::lround(base * ReadingSettings::Instance().SizeScale()));
    label->setFontSize(size);
    if (!isTalkBox || kTALK_BOX_TEXT_BOTTOM == 0)
        return;
    // The label hangs from its top edge and grows downwards with its lines: the whole line, laid out at
    // this size, must end above the box's text bottom.
    const float room = label->transform().localPosition().y - kTALK_BOX_TEXT_BOTTOM;
    label->setText(text);
    while (size > kMIN_FONT_SIZE && label->printedSize().y > room) {
        --size;
        label->setFontSize(size);
    }
    label->setText("");
}
