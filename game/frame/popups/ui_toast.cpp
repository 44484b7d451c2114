/*
 * Shows a pooled message, at once or after a delay, and stacks overlapping toasts through static
 * counters shared by all instances. Both Show overloads prepare the text while the panel is hidden
 * and lead to Reveal, which runs the callback when the toast appears, not when it ends.
 */
#include "game/frame/popups/ui_toast.h"

#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/frame/pool_manager.h"
#include "game/frame/yield_manager.h"
#include "game/tables/text_manager.h"

int UIToast::m_Depth = 0;
int UIToast::m_Count = 0;
int UIToast::m_DisposeCount = 0;
bool UIToast::m_HasDepth = false;

void UIToast::Show(const std::string& text, Action callback, float delay) {
    if (m_RootOfPanel)
        m_RootOfPanel->gameObject().setActive(false);
    SObject::Show();
    m_IsShown = true;
    ++m_Count;
    if (!m_HasDepth) {
        auto* own = CacheGameObject().getComponent<engine::ui::Panel>();
        m_Depth = own ? own->depth() : 0;
        m_HasDepth = true;
    }
    // Toasts A and B get base + 1 and base + 2. If A ends first, C still gets base + 3, because
    // m_Count is not lowered and C must not share B's depth.
    if (m_RootOfPanel)
        m_RootOfPanel->setDepth(m_Depth + m_Count);
    if (m_LabelText) {
        m_LabelText->setText(text);
        m_LabelText->resizeToText();
    }
    if (delay <= 0.0f)
        Reveal(std::move(callback));
    else
        startRoutine(ShowAfter(delay, std::move(callback)));
}

void UIToast::Show(int textCode, Action callback, float delay, bool useLocalData) {
    TextManager* texts = TextManager::Instance();
    Show(useLocalData ? texts->GetLocalText(textCode) : texts->GetBundleText(textCode), std::move(callback),
         delay);
}

// The callback is taken by value so that it lives in the coroutine's frame during the wait.
engine::Routine UIToast::ShowAfter(float delay, Action callback) {
    co_await YieldManager::Instance()->GetYield(delay);
    Reveal(std::move(callback));
}

void UIToast::Reveal(Action callback) {
    if (m_RootOfPanel)
        m_RootOfPanel->gameObject().setActive(true);
    if (callback)
        callback();
}

void UIToast::EndCallback() {
    DisposeObject();
}

void UIToast::DisposeObject() {
    // Without this check a repeated call would count one toast twice and could reset the counters
    // while another is still up.
    if (!m_IsShown)
        return;
    m_IsShown = false;
    ++m_DisposeCount;
    if (m_DisposeCount >= m_Count) {
        m_Count = 0;
        m_DisposeCount = 0;
    }
    SLayer::DisposeObject();
    PoolManager::Instance()->Push<UIToast>({this});
}
