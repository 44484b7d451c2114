/*
 * Checks the name the player typed, asks for a confirmation and then either keeps the name locally
 * or sends it to the server. The layer closes only after one of these has succeeded, which lets
 * the caller's dispose callback carry on with a name in place.
 */
#include "game/screens/lobby/ui_input_name.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/text_extension.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/server/network_manager.h"
#include "game/story/vn_tools.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

std::optional<std::string> UIInputName::ValidName(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const std::string_view trimmed = engine::trimWhiteSpace(text);
    // Text made of spaces alone is refused like empty text. Otherwise the check runs on the
    // trimmed text, so "  Mia " is accepted and comes back as "Mia".
    if (trimmed.empty() || !TextExtension::IsUnicodeCategory(trimmed))
        return std::nullopt;
    return std::string(trimmed);
}

void UIInputName::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
}

void UIInputName::OnTouchSubmit(const std::string& text) {
    const std::optional<std::string> name = ValidName(text);
    if (!name) {
        LobbyFeedback::PlayEffect(kSFX::CANCEL);
        // The layer stays open after the toast, so the player can correct the text.
        if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
            toast->Show(kTEXT_INVALID, nullptr, 0, true);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    const std::string question = engine::format(TextManager::Instance()->GetLocalText(kTEXT_CONFIRM), *name);
    // The answer comes later, when this layer may be gone. The callback therefore holds a weak
    // reference and its own copy of the name.
    engine::Weak<UIInputName> self(this);
    const std::string chosen = *name;
    PopupManager::Instance()->ShowLocalYesNoPopup(
        question, false,
        [self, chosen] {
            UIInputName* layer = self.get();
            if (!layer)
                return;
            // With the story read from the resources folder nothing is sent: the name is kept as
            // PrologueName and the layer closes at once.
            if (VNTools::ResourcePath == VNTools::kRESOURCE_PATH::ResourcesFolder) {
                DataManager::Instance().PrologueName = chosen;
                layer->Close();
                return;
            }
            NetworkManager* network = NetworkManager::Instance();
            if (!network) {
                engine::logWarning("No network manager: the name is not sent");
                return;
            }
            // A failed request leaves the screen open for another try.
            network->ReqInputName(chosen, [self] {
                if (UIInputName* l = self.get())
                    l->Close();
            });
        },
        nullptr);
}

void UIInputName::Close() {
    GameManager::Instance()->Pop(this);
}
