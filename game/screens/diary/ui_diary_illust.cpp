/*
 * Shows a character's ending or date picture, with a replay button when there is something to
 * replay. Both update methods set m_ReplayDirectionIndex before calling ShowPicture, which reads
 * it to show or hide that button. The controls can be hidden to view the picture alone, and escape
 * brings them back before it leaves through a fade.
 */
#include "game/screens/diary/ui_diary_illust.h"

#include "engine/ui/texture_widget.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/screens/diary/diary_links.h"
#include "game/screens/diary/diary_pictures.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/story/director/direction_table.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

void UIDiaryIllust::UpdateUI(int characterIndex, int) {
    m_CharacterIndex = characterIndex;
    DataManager& data = DataManager::Instance();
    const DirectionTable table(TableManager::Instance()->GetDirectionData(),
                               data.HasUserData() ? &data : nullptr);
    const DirectionData* ending = table.GetEndingDirectionDataOfCharacter(characterIndex);
    // 0 stands for no replay: ShowPicture hides the button and OnTouchReplay returns at once.
    m_ReplayDirectionIndex = ending ? ending->INDEX : 0;
    ShowPicture(characterIndex, 0);
}

void UIDiaryIllust::UpdateSpeicalUI(int characterIndex, int specialNumber, int replayDirectionIndex) {
    m_CharacterIndex = characterIndex;
    m_ReplayDirectionIndex = replayDirectionIndex;
    ShowPicture(characterIndex, specialNumber);
}

void UIDiaryIllust::ShowPicture(int characterIndex, int n) {
    DiaryPictures::ShowReplay(m_Texture, characterIndex, n, m_Picture);
    if (m_RootOfGUI)
        m_RootOfGUI->setActive(true);
    if (m_RootOfReplay)
        m_RootOfReplay->setActive(m_ReplayDirectionIndex != 0);
}

void UIDiaryIllust::OnTouchReplay() {
    if (m_ReplayDirectionIndex == 0)
        return;
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    // The viewer may be disposed of before the replay is entered, so it is hidden only if still
    // there; the lobby is hidden in both cases.
    engine::Weak<UIDiaryIllust> self(this);
    // A replay whose start or script fails calls nothing back: the viewer stays where it was.
    DiaryLinks::Get().m_EnterReplay(m_ReplayDirectionIndex, [self] {
        if (UIDiaryIllust* viewer = self.get())
            viewer->Hide();
        GameManager::Instance()->Hide<UILobby>();
    });
}

void UIDiaryIllust::OnTouchView() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (m_RootOfGUI)
        m_RootOfGUI->setActive(false);
}

void UIDiaryIllust::OnEscapeEvent() {
    if (m_RootOfGUI && !m_RootOfGUI->activeSelf()) {
        LobbyFeedback::PlayEffect(kSFX::CONFIRM);
        m_RootOfGUI->setActive(true);
        return;
    }
    // Set until DisposeObject, so a second escape during the fade does not push another fade and
    // pop.
    if (m_IsLeaving)
        return;
    m_IsLeaving = true;
    engine::Weak<UIDiaryIllust> self(this);
    GameManager::Instance()->Push<UIFade>(Constants::kPATH_UI_FADE, [self] {
        if (UIDiaryIllust* viewer = self.get())
            GameManager::Instance()->Pop(viewer);
    });
}

void UIDiaryIllust::DisposeObject() {
    // The widget lets go of the texture before the picture is released.
    if (m_Texture)
        m_Texture->setTexture(nullptr);
    m_Picture.reset();
    m_IsLeaving = false;
    SLayer::DisposeObject();
}
