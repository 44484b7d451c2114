/*
 * Lays out one bubble of the log around its line of text. UpdateUI sets face, name and text and
 * places the line on the left or right; FitBubble then wraps the box and the name around it, and
 * the bounds of the result give the height and the touch area. Slots are pooled and reused, so the
 * layout is set anew for either side. Height() holds the current row's value only after UpdateUI.
 */
#include "game/stage/script/ui_log_slot.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "game/frame/pool_manager.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_script_player.h"

void UILogSlot::UpdateUI(int index, const VNScriptData& data) {
    Show();
    const bool speaker = data.NAME_CODE != 0;
    const VNStageText& texts = VNStageText::Get();
    if (m_SpriteOfFace) {
        m_SpriteOfFace->setEnabled(speaker);
        if (speaker) {
            m_SpriteOfFace->setAtlas(VNStageResources::LoadAtlas("FaceChip"));
            m_SpriteOfFace->setSpriteName(std::to_string(data.NAME_CODE));
            const auto native = m_SpriteOfFace->nativeSize();
            // The picture is scaled to 56 wide with its proportions kept: 112 by 128 becomes 56 by
            // 64. A sprite with no width gets height 0 instead of a division by zero.
            const int height =
                native.x > 0 ? static_cast<int>(native.y * kFACE_CHIP_CELL_WIDTH / native.x) : 0;
            m_SpriteOfFace->setSize(kFACE_CHIP_CELL_WIDTH, height);
        }
    }
    if (m_LabelOfName) {
        m_LabelOfName->setText(!speaker ? std::string()
                               : data.NAME_CODE == static_cast<int>(kCHARACTER::Player)
                                   ? texts.UserName()
                                   : texts.BundleText(data.NAME_CODE));
    }
    if (m_LabelOfScript) {
        m_LabelOfScript->setColor(speaker ? engine::gfx::Color::white() : kMONOLOGUE_TEXT_COLOR);
        // The text comes from the player by row index, not from data, so without a player the
        // bubble is empty.
        VNScriptPlayer* player = VNScriptPlayer::Current();
        m_LabelOfScript->setText(player ? player->GetText(index) : std::string());
        // Codes from 2 up go left; narration (0) and code 1 go right.
        if (data.NAME_CODE >= 2) {
            if (m_ObjectOfFace)
                m_ObjectOfFace->transform().setLocalPosition(kLEFT_FACE_POSITION);
            m_LabelOfScript->setRawPivot(engine::ui::Pivot::TopLeft);
            m_LabelOfScript->transform().setLocalPosition(kLEFT_SCRIPT_POSITION);
        } else {
            m_LabelOfScript->setRawPivot(engine::ui::Pivot::TopRight);
            m_LabelOfScript->transform().setLocalPosition(kRIGHT_SCRIPT_POSITION);
            if (m_ObjectOfFace)
                m_ObjectOfFace->transform().setLocalPosition(kRIGHT_FACE_POSITION);
            // The line is first pinned by its right edge, then given a top-left pivot, because
            // FitBubble reads its position as the top-left corner.
            m_LabelOfScript->setPivot(engine::ui::Pivot::TopLeft);
        }
    }
    if (m_SpriteOfBox) {
        m_SpriteOfBox->setAtlas(VNStageResources::LoadAtlas("Common32"));
        m_SpriteOfBox->setSpriteName(speaker ? "log_box_1" : "log_box_2");
    }
    if (m_ObjectOfFace)
        m_ObjectOfFace->setActive(speaker);
    FitBubble();
    // The bounds are taken after FitBubble so that they include the resized box; a height of 94.6
    // gives 94 + 10 = 104.
    const engine::ui::Rect bounds = engine::ui::relativeWidgetBounds(CacheGameObject());
    m_Height = static_cast<int>(bounds.height) + kSPACE_HEIGHT;
    if (m_TouchBox)
        m_TouchBox->setBox({0, bounds.y + bounds.height / 2},
                           {static_cast<float>(kGAME_WIDTH), static_cast<float>(m_Height)});
}

void UILogSlot::FitBubble() {
    if (!m_LabelOfScript)
        return;
    // The line is anchored at its top-left corner by now, in either placement.
    const engine::Vec3 topLeft = m_LabelOfScript->transform().localPosition();
    const float width = static_cast<float>(m_LabelOfScript->width());
    const float height =
        std::max(m_LabelOfScript->printedSize().y, static_cast<float>(m_LabelOfScript->height()));
    if (m_SpriteOfBox) {
        // With the default padding, a 300 by 40 line at (-250, 0) gives a box centred on (-100,
        // -20) and sized 340 by 68.
        m_SpriteOfBox->transform().setLocalPosition({topLeft.x + width / 2, topLeft.y - height / 2, 0});
        m_SpriteOfBox->setSize(static_cast<int>(width + 2 * kBOX_PADDING.x),
                               static_cast<int>(height + 2 * kBOX_PADDING.y));
    }
    if (m_LabelOfName) {
        m_LabelOfName->setRawPivot(engine::ui::Pivot::BottomLeft);
        m_LabelOfName->transform().setLocalPosition({topLeft.x, topLeft.y + kBOX_PADDING.y + 4, 0});
    }
}

void UILogSlot::DisposeObject() {
    if (PoolManager::HasInstance())
        PoolManager::Instance()->Push<UILogSlot>({this});
}
