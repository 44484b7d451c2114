/*
 * Confirms the purchase of one memory: UpdateUI stores its row and shows the price, and
 * OnTouchPurchase asks the server to start it. The answer leads into the story, after which the
 * popup closes and the lobby is hidden. Without a stored row a purchase touch does nothing.
 */
#include "game/screens/diary/ui_diary_enter_memory.h"

#include "engine/core/format.h"
#include "engine/ui/label.h"
#include "game/frame/game_manager.h"
#include "game/screens/diary/diary_rules.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/tables/text_manager.h"

void UIDiaryEnterMemory::UpdateUI(const DirectionData& data) {
    dirData = data;
    if (m_LabelOfDesc) {
        TextManager* texts = TextManager::Instance();
        m_LabelOfDesc->setText(engine::format(texts->GetBundleText(DiaryRules::kTEXT_MEMORY_PRICE),
                                              texts->GetBundleText(data.PAY.NEED_INDEX), data.PAY.NEED_QTY));
    }
}

void UIDiaryEnterMemory::OnTouchPurchase() {
    if (!dirData)
        return;
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    const int index = dirData->INDEX;
    engine::Weak<UIDiaryEnterMemory> self(this);
    // Two steps follow each other here: the server's answer enters the story, and the inner
    // callback then clears the screens. The popup may be gone by then, hence the weak reference;
    // the lobby is hidden either way.
    network->ReqStartStory(index, [self, index] {
        LobbyLinks::Get().m_EnterStoryIndex(index, [self] {
            if (UIDiaryEnterMemory* popup = self.get())
                GameManager::Instance()->Pop(popup);
            GameManager::Instance()->Hide<UILobby>();
        });
    });
}

void UIDiaryEnterMemory::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}

void UIDiaryEnterMemory::DisposeObject() {
    dirData.reset();
    SLayer::DisposeObject();
}
