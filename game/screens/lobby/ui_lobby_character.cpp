/*
 * Draws the lobby character and runs its talk bubble. UpdateCostume picks a look from the saved
 * data and the costume table, and ChangeTalk picks a random line with its own pose; both end in
 * Draw, which activates the sub-view of the current code and hands it the pictures. charCode and
 * clothesIndex keep the look, so that a new line or the end of the bubble's fade can redraw it.
 * The frame update moves the bubble's alpha towards toTalkAlpha, which ChangeTalk raises and the
 * talk timer lowers.
 */
#include "game/screens/lobby/ui_lobby_character.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

// The first matching entry wins; a costume without one gets a zero offset.
engine::Vec3 UILobbyCharacterSub::OffsetOf(int clothes) const {
    for (const Offset& offset : m_Offsets)
        if (offset.INDEX == clothes)
            return offset.m_Position;
    return {};
}

void UILobbyCharacterSub::UpdateUI(int code, int clothes, const std::string& gesture, int face,
                                   bool eyeBlink) {
    if (m_Costume) {
        SpriteManager::Instance()->UpdateCostumeTexture(m_Costume, code, clothes, gesture);
        // Kept because update() places the bob relative to it; adding to the current position
        // instead would let the picture drift.
        m_Base = OffsetOf(clothes);
        m_Costume->gameObject().transform().setLocalPosition(m_Base);
    }
    if (m_Expression) {
        // Cleared first, so a face of 0 or a failed load does not leave the previous expression on
        // the new costume.
        m_Expression->setTexture(nullptr);
        if (face > 0) {
            auto texture = SpriteManager::Instance()->LoadTexture(
                engine::enumName(kBUNDLE::Character),
                engine::format("Textures/Character/Char_{0}/face_{1}", code, face));
            m_Expression->setTexture(texture);
            if (texture)
                m_Expression->makePixelPerfect();
        }
    }
    if (m_EyeBlink)
        m_EyeBlink->setActive(eyeBlink);
}

void UILobbyCharacterSub::update() {
    if (!m_IsAnimating || !m_Costume)
        return;
    // A slow breathing bob of the costume picture.
    m_AnimationTime += engine::Time::unscaledDeltaTime();
    // Swings 4 units either way, with one full cycle in about 3.14 seconds.
    const float bob = 4.0f * std::sin(m_AnimationTime * 2.0f);
    m_Costume->gameObject().transform().setLocalPosition({m_Base.x, m_Base.y + bob, m_Base.z});
}

UILobbyCharacterSub* UILobbyCharacter::ShownSub() const {
    if (charCode < 1 || charCode > static_cast<int>(m_Subs.size()))
        return nullptr;
    return m_Subs[static_cast<size_t>(charCode - 1)];
}

void UILobbyCharacter::UpdateCostume() {
    const UserData* user = DataManager::Instance().GetUserData();
    const int equipped = user ? user->CLOTHES_INDEX : 0;
    // An equipped costume also decides the character, ahead of the saved lobby character. With
    // none equipped, or no row for it, the saved character shows with costume 0.
    if (equipped != 0) {
        for (const CostumeData& row : TableManager::Instance()->GetCostumeData()) {
            if (row.ITEM_CODE == equipped) {
                UpdateUI(row.CHAR_CODE, row.ITEM_CODE, row.BLINK);
                return;
            }
        }
    }
    int code = DataManager::Instance().GetLocalData().LOBBY_CHAR_CODE;
    if (code <= 0)
        code = 1;
    UpdateUI(code, 0, true);
}

void UILobbyCharacter::UpdateUI(int code, int clothes, bool eyeBlink) {
    charCode = code;
    clothesIndex = clothes;
    Draw(code, clothes, {}, 0, eyeBlink);
}

// The sub-view to fill is found through charCode, not through the code given here, so callers set
// charCode first.
void UILobbyCharacter::Draw(int code, int clothes, const std::string& gesture, int face, bool eyeBlink) {
    for (size_t i = 0; i < m_Subs.size(); ++i) {
        UILobbyCharacterSub* sub = m_Subs[i];
        if (!sub)
            continue;
        const bool shown = static_cast<int>(i) == code - 1;
        sub->CacheGameObject().setActive(shown);
        if (!shown && sub->m_EyeBlink)
            sub->m_EyeBlink->setActive(false);
    }
    if (UILobbyCharacterSub* sub = ShownSub())
        sub->UpdateUI(code, clothes, gesture, face, eyeBlink);
}

const std::vector<LobbyCharData>& UILobbyCharacter::TalkRows(int code) {
    auto it = m_TalkCache.find(code);
    // Empty results are cached too. Map nodes do not move, so the returned reference stays valid
    // until DisposeObject clears the cache.
    if (it == m_TalkCache.end())
        it = m_TalkCache.emplace(code, TableManager::Instance()->GetLobbyCharacterData(code)).first;
    return it->second;
}

void UILobbyCharacter::ChangeTalk() {
    const std::vector<LobbyCharData>& rows = TalkRows(charCode);
    if (rows.empty())
        return;
    int index = 0;
    // A single row has to skip the loop, which would never end once randIdx is 0.
    if (rows.size() > 1) {
        // Never the same line twice in a row.
        do {
            index = engine::randomSource().below(static_cast<int>(rows.size()));
        } while (index == randIdx);
    }
    randIdx = index;
    const LobbyCharData& row = rows[static_cast<size_t>(index)];
    if (m_TalkLabel)
        m_TalkLabel->setText(TextManager::Instance()->GetBundleText(row.TALK));
    Draw(charCode, clothesIndex, row.GESTURE, row.FACE, row.BLINK);
    // The time includes the fade-in: from alpha 0 at 2.5 per second that takes 0.4 seconds,
    // leaving 3.6 at full alpha.
    remainTalkTime = kTALK_TIME;
    toTalkAlpha = 1;
}

void UILobbyCharacter::SetVisibleTalk(bool isVisible) {
    if (!m_TalkPanel)
        return;
    m_TalkPanel->gameObject().setActive(isVisible);
    // Resetting all three ends the bubble at once; update() then has nothing to fade and does not
    // redraw the neutral pose.
    if (!isVisible) {
        m_TalkPanel->setAlpha(0);
        toTalkAlpha = 0;
        remainTalkTime = 0;
    }
}

float UILobbyCharacter::TalkAlpha() const {
    return m_TalkPanel ? m_TalkPanel->alpha() : 0;
}

void UILobbyCharacter::SetAnimationState(bool isPlay) {
    for (UILobbyCharacterSub* sub : m_Subs)
        if (sub)
            sub->SetAnimationState(isPlay);
}

void UILobbyCharacter::SetLayerDepth(int depth) {
    if (m_RootPanel)
        m_RootPanel->setDepth(depth);
}

void UILobbyCharacter::ResetLayerDepth() {
    SetLayerDepth(m_DefaultDepth);
}

void UILobbyCharacter::update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (remainTalkTime > 0) {
        remainTalkTime -= dt;
        if (remainTalkTime <= 0) {
            remainTalkTime = 0;
            toTalkAlpha = 0;
        }
    }
    if (!m_TalkPanel)
        return;
    const float alpha = m_TalkPanel->alpha();
    if (alpha < toTalkAlpha) {
        m_TalkPanel->setAlpha(std::min(toTalkAlpha, alpha + kFADE_IN_SPEED * dt));
    } else if (alpha > toTalkAlpha) {
        const float next = std::max(toTalkAlpha, alpha - kFADE_OUT_SPEED * dt);
        m_TalkPanel->setAlpha(next);
        // The clamp lands exactly on the target, so this equality ends the fade: from 0.1 with a
        // step of 0.18, next is 0, not -0.08. Until then the line's gesture and face stay.
        if (next == toTalkAlpha)
            Draw(charCode, clothesIndex, {}, 0, true);
    }
}

void UILobbyCharacter::DisposeObject() {
    m_TalkCache.clear();
    randIdx = -1;
    remainTalkTime = 0;
    toTalkAlpha = 0;
    SetAnimationState(false);
}
