/*
 * Completes the text box for story lines: it fills in the player's name, chooses the speaker's
 * name and the layout, and reports the line to the log, the event log and read-aloud. The base
 * UpdateUI calls back into UpdateName and UpdateTorso here, and they read m_Data, which it has
 * just set. TextOf picks the Korean or English text by the language VNStageText reports.
 */
#include "game/stage/script/ui_script.h"

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/services/event_log.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/stage/script/ui_log.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_script_player.h"
#include "game/story/vn_story_director.h"
#include "game/story/vn_tools.h"

std::string& UIScript::TextOf(VNScriptData& data) {
    return VNStageText::Get().IsKorean() ? data.KOREAN : data.ENGLISH;
}

const std::string& UIScript::TextOf(const VNScriptData& data) {
    return VNStageText::Get().IsKorean() ? data.KOREAN : data.ENGLISH;
}

void UIScript::CheckUserName(VNScriptData& data) {
    std::string& text = TextOf(data);
    if (text.empty() || text.find("{0}") == std::string::npos)
        return;
    const VNStageText& texts = VNStageText::Get();
    const std::string name = VNTools::IsBundle() ? texts.UserName() : texts.LocalUserName();
    std::string out;
    size_t from = 0;
    // The search runs on the original text, so a name that itself contains {0} is not expanded
    // again.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", from)) {
        out.append(text, from, at - from);
        out += name;
        from = at + 3;
    }
    out.append(text, from, std::string::npos);
    // Josa are Korean particles whose form depends on the word before them, so they are settled
    // after the name is in.
    text = texts.ReplaceJosa(out);
}

void UIScript::UpdateUI(VNScriptData data, bool isSkip, Action endCallback) {
    // The name is filled in before the copy is taken, so the logged line holds it as well.
    CheckUserName(data);
    const VNScriptData logged = data;
    const int nameCode = data.NAME_CODE;
    UIBaseScript::UpdateUI(std::move(data), isSkip, std::move(endCallback));
    // This has to follow the base call, whose UpdateTalkBox sets the box's position by type and
    // would undo the move.
    if (nameCode == static_cast<int>(kCHARACTER::Char6))
        MoveBoxForChar6();
    if (VNScriptPlayer* player = VNScriptPlayer::Current()) {
        UILog::AddLog(player->GetCurrentIndex(), logged);
        // The line as the player reads it, with its speaker, for the run's event log.
        const bool named = m_RootOfName && m_RootOfName->activeSelf() && m_LabelOfName;
        VNStoryDirector* director = VNStoryDirector::Current();
        const bool isKorean = VNStageText::Get().IsKorean();
        const int episode = director ? director->CurrentDirectionIndex() : 0;
        // UpdateName leaves the old name in the label when a line has no speaker, so the label's
        // text is used only while the name plate is active.
        EventLog::Instance().Row(episode, player->GetCurrentIndex(),
                                 named ? m_LabelOfName->text() : std::string(),
                                 isKorean ? logged.KOREAN : logged.ENGLISH);
        ReadAloud::Instance().LineStarted(episode, player->GetCurrentIndex(), TextOf(m_Data), isKorean);
    } else {
        // Without a player there is no row to log, and read-aloud gets episode 0 and row 0.
        ReadAloud::Instance().LineStarted(0, 0, TextOf(m_Data), VNStageText::Get().IsKorean());
    }
}

void UIScript::MoveBoxForChar6() {
    if (m_RootOfTalkBox)
        m_RootOfTalkBox->transform().setLocalPosition(kBOX_POSITION_FOR_CHAR_6);
}

void UIScript::UpdateName() {
    if (m_RootOfName)
        m_RootOfName->setActive(m_Data.NAME_CODE != 0);
    if (m_Data.NAME_CODE == 0 || !m_LabelOfName)
        return;
    const VNStageText& texts = VNStageText::Get();
    std::string name;
    if (!VNTools::IsBundle())
        name = texts.LocalText(m_Data.NAME_CODE);
    else if (m_Data.NAME_CODE == static_cast<int>(kCHARACTER::Player))
        name = texts.UserName();
    else
        name = texts.BundleText(m_Data.NAME_CODE);
    m_LabelOfName->setText(name);
}

void UIScript::UpdateTorso(int faceChip) {
    engine::ui::Label* label = m_LabelOfTalkBox;
    auto place = [](engine::ui::Label* l, engine::Vec3 pos, int width) {
        if (!l)
            return;
        l->transform().setLocalPosition(pos);
        // Only the width changes; the label keeps its height.
        l->setSize(width, l->height());
    };
    if (faceChip != 0) {
        if (m_RootOfFaceChip)
            m_RootOfFaceChip->setActive(true);
        place(label, kFACE_CHIP_LABEL_POSIION, kFACE_CHIP_LABEL_WIDTH);
        if (m_RootOfName)
            m_RootOfName->transform().setLocalPosition(kFACE_CHIP_NAME_POS);
        if (m_SpriteOfFaceChip) {
            m_SpriteOfFaceChip->setAtlas(VNStageResources::LoadAtlas(kFACE_CHIP_ATLAS));
            m_SpriteOfFaceChip->setSpriteName(std::to_string(faceChip));
            // The size follows the sprite, so the sprite has to be chosen first.
            m_SpriteOfFaceChip->makePixelPerfect();
        }
        return;
    }
    if (m_RootOfFaceChip)
        m_RootOfFaceChip->setActive(false);
    if (m_Data.NAME_CODE != 0) {
        place(label, kDEFAULT_LABEL_POSITION, kDEFAULT_LABEL_WIDTH);
        if (m_RootOfName)
            m_RootOfName->transform().setLocalPosition(kDEFAULT_NAME_POS);
    } else {
        // The name plate is hidden for a line without a speaker, so only the label is placed.
        place(label, kNON_NAME_LABEL_POSITION, kDEFAULT_LABEL_WIDTH);
    }
}

void UIScript::Notify(EnumValue value) {
    if (value.m_Name == engine::enumName(kNOTIFY::UpdateChar6Position)) {
        MoveBoxForChar6();
    } else if (value.m_Name == engine::enumName(kNOTIFY::CheckAuto)) {
        VNScriptPlayer* player = VNScriptPlayer::Current();
        // The pause after the last token is kept only while auto-play is on; otherwise the end
        // callback follows the typing without it.
        SetEndTypingDelay(player && player->GetAuto() != kAUTO::None);
    }
}
