/*
 * Draws the ending slots from the player's progress, plays the ending behind a touched slot, and
 * closes the round from the ending picture. A slot asks a freshly built DirectionTable both when
 * it is drawn and when it is touched, so the touch goes by the conditions of that moment and not
 * by what was drawn. The picture's confirm does its work inside the fade's callback, where the
 * title is pushed and the other screens are told to refresh.
 */
#include "game/screens/diary/ui_ending.h"

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/screens/diary/diary_links.h"
#include "game/screens/diary/diary_pictures.h"
#include "game/screens/episode/episode_entry.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/title/ui_title.h"
#include "game/services/sound_manager.h"
#include "game/story/director/direction_table.h"
#include "game/tables/constants.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// Messages for the screen that OnTouchConfirm addresses by the name "UIRoom" instead of by its
// type.
enum class kROOM_NOTIFY { UpdateFavor = 0, UpdateThumbnail = 1 };
STORY_ENUM_NAMES(kROOM_NOTIFY, UpdateFavor, UpdateThumbnail)

DirectionTable Directions() {
    // Built anew for each question, so the answer follows the current user data; with no user data
    // the table gets a null record.
    DataManager& data = DataManager::Instance();
    return DirectionTable(TableManager::Instance()->GetDirectionData(), data.HasUserData() ? &data : nullptr);
}

}  // namespace

// ---- slot

void UIEndingSlot::Refresh() {
    // Cleared first so that a failed lookup leaves null and not the entry of an earlier refresh.
    m_Data = nullptr;
    m_IsMet = Directions().TryGetEndingCondition(static_cast<int>(m_Type), m_Data);
    // The pointer, not the returned flag, tells whether the entry exists; without an entry the
    // slot counts as not met and shows its lock.
    if (!m_Data) {
        engine::logError("No ending of the gallery's kind " + std::to_string(static_cast<int>(m_Type)));
        m_IsMet = false;
    }
    if (m_SpriteOfBG && m_Data) {
        // The old name is dropped before the atlas changes and the new one set after it, so a name
        // is not paired with the wrong atlas.
        m_SpriteOfBG->setSpriteName({});
        SpriteManager::Instance()->UpdateAtlas(m_SpriteOfBG,
                                               engine::enumName(SpriteManager::kATLAS::Episode));
        m_SpriteOfBG->setSpriteName(DiaryRules::EndingSlotSprite(*m_Data, m_Type, m_IsMet));
    }
    if (m_RootOfLock)
        m_RootOfLock->setActive(!m_IsMet);
    if (m_LabelOfName)
        m_LabelOfName->setText(TextManager::Instance()->GetBundleText(DiaryRules::EndingSlotText(m_Type)));
}

void UIEndingSlot::OnTouch() {
    // A local pointer is used, so a touch leaves m_Data and the drawn state as the last Refresh
    // set them.
    const DirectionData* data = nullptr;
    const bool isMet = Directions().TryGetEndingCondition(static_cast<int>(m_Type), data) && data;
    if (!isMet) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayEffect(kBUNDLE::SFX, kSFX::LOCK);
        LobbyFeedback::ShowToast(m_Type == kTYPE::Hidden ? DiaryRules::kTEXT_HIDDEN_LOCKED
                                                         : DiaryRules::kTEXT_ENDING_LOCKED);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    engine::Weak<UIEndingSlot> self(this);
    // The callback captures nothing and looks the gallery up when it runs, so it still works if
    // the gallery or this slot is gone by then.
    DiaryLinks::Get().m_EnterEnding(
        [] {
            GameManager* gm = GameManager::Instance();
            if (UIEnding* gallery = gm->GetObject<UIEnding>()) {
                gallery->Hide();
                gm->Pop(gallery);
            }
            EpisodeEntry::HideListAndLobby();
        },
        data);
}

// ---- gallery

void UIEnding::Initialization() {
    SLayer::Initialization();
    for (UIEndingSlot* slot : m_EndingSlots)
        slot->Refresh();
}

void UIEnding::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}

// ---- ending illustration

void UIEndingIllust::Initialization() {
    SLayer::Initialization();
    // The round is over: nothing goes back to the story from here.
    IsEscapeEvent = false;
}

void UIEndingIllust::UpdateUI(int characterIndex, const std::string& storyName) {
    m_StoryName = storyName;
    DiaryPictures::ShowReplay(m_Texture, characterIndex, 0, m_Picture);
}

void UIEndingIllust::OnTouchConfirm() {
    // A second press during the fade would push another fade and run the whole return to the title
    // twice.
    if (m_IsConfirmed)
        return;
    m_IsConfirmed = true;
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    engine::Weak<UIEndingIllust> self(this);
    GameManager::Instance()->Push<UIFade>(Constants::kPATH_UI_FADE, [self] {
        GameManager* gm = GameManager::Instance();
        // The picture may be gone when the fade calls back, hence the weak handle; the steps after
        // it run either way.
        if (UIEndingIllust* ending = self.get())
            gm->Pop(ending);
        gm->Hide<UITopBar>();
        // The title has to be pushed before ClearEnding is sent, since the message is meant for
        // that screen.
        gm->Push<UITitle>(Constants::kPATH_UI_TITLE);
        gm->Notify<UITitle>(UITitle::kNOTIFY::ClearEnding);
        gm->Notify<UILobby>(UILobby::kNOTIFY::UpdateCostume);
        ScreenCalls::Notify("UIWardrobe", kWARDROBE_NOTIFY::Refresh);
        ScreenCalls::Notify("UIRoom", kROOM_NOTIFY::UpdateThumbnail);
        ScreenCalls::Notify("UIRoom", kROOM_NOTIFY::UpdateFavor);
    });
}

void UIEndingIllust::DisposeObject() {
    // The widget lets go of the texture before the reference is dropped, so it does not point at a
    // released picture. Clearing m_IsConfirmed lets the object be confirmed again if it is reused.
    if (m_Texture)
        m_Texture->setTexture(nullptr);
    m_Picture.reset();
    m_IsConfirmed = false;
    SLayer::DisposeObject();
}
