/*
 * Shows one ad card at a time and reports through a callback whether the player stayed to the end.
 * Showing builds the card and attaches a countdown component, which rewrites the text each frame
 * and decides which of the two buttons is active. A click on either button goes through close,
 * which removes the card and then runs the callback. Dismissing removes the card and drops the
 * callback unrun.
 */
#include "sdk/ad_overlay/toolkit_ad_overlay.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/gfx/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "sdk/ad_overlay/card_parts.h"

namespace sdk {

namespace {

using cards::box;
using cards::button;
using cards::label;
using engine::GameObject;
using engine::gfx::Color;

// Counts the card down on unscaled time (a paused game does not stop an ad) and swaps skip for close at 0.
class AdCountdown : public engine::Component {
    ENGINE_COMPONENT(AdCountdown, engine::Component)
public:
    double m_Left = 0.0;
    bool m_Rewarded = false;
    AdCardTexts m_Texts;
    engine::ui::Label* m_Label = nullptr;
    GameObject* m_Skip = nullptr;
    GameObject* m_Close = nullptr;

    void refresh() {
        if (m_Left > 0.0) {
            // Rounded up, so 4.2 shows 5 and 0.1 shows 1; the line never reads 0 while the skip
            // button is still there.
            const int seconds = static_cast<int>(std::ceil(m_Left));
            std::string line = m_Rewarded ? m_Texts.m_RewardIn : m_Texts.m_ClosesIn;
            const std::size_t at = line.find("{0}");
            // Only the first "{0}" is filled in, and a text without one is shown as it is.
            if (at != std::string::npos)
                line.replace(at, 3, std::to_string(seconds));
            m_Label->setText(line);
        } else {
            m_Label->setText(m_Rewarded ? m_Texts.m_RewardEarned : m_Texts.m_Thanks);
        }
        m_Skip->setActive(m_Left > 0.0);
        m_Close->setActive(m_Left <= 0.0);
    }

    void update() override {
        // Once the count has run out the final text and button stay as the last refresh left them.
        if (m_Left <= 0.0) {
            return;
        }
        m_Left -= engine::Time::unscaledDeltaTime();
        refresh();
    }
};

}  // namespace

ToolkitAdOverlay::ToolkitAdOverlay(GameObject* uiRoot, int depth) : m_Root(uiRoot), m_Depth(depth) {}

ToolkitAdOverlay::~ToolkitAdOverlay() {
    dismiss();
}

void ToolkitAdOverlay::show(AdKind kind, const std::string& placement, double countdownSeconds,
                            std::function<void(bool)> closed) {
    // An earlier card goes away and its callback is never called. This must come before m_Closed
    // is set below, because dismiss clears it.
    dismiss();
    GameObject* root = m_Root.get();
    if (root == nullptr) {
        closed(false);  // nowhere to draw: the ad counts as closed early
        return;
    }
    m_Closed = std::move(closed);
    const AdCardTexts texts = m_Texts ? m_Texts() : AdCardTexts{};
    GameObject* card = GameObject::create("AdOverlay", root);
    card->addComponent<engine::ui::Panel>()->setDepth(m_Depth);
    // The backdrop covers the tallest screen and takes every touch, so nothing beneath reacts.
    GameObject* backdrop = box("Backdrop", card, {}, 720, 1560, Color{0.05f, 0.05f, 0.08f, 0.96f}, 0);
    backdrop->addComponent<engine::ui::TouchArea>()->fitToWidgets();
    box("Frame", card, {0, 40, 0}, 600, 640, Color{0.18f, 0.2f, 0.3f, 1.0f}, 1);
    label("Title", card, {0, 300, 0}, 44, texts.m_Title, 2);
    label("Placement", card, {0, 220, 0}, 24, placement, 2);
    auto* countdown = label("Countdown", card, {0, 40, 0}, 36, "", 2);

    // The buttons' handlers hold a plain this pointer, and a destroyed card lives on until the end
    // of the frame. Once the overlay is gone m_Alive has expired, and a late click does nothing.
    std::weak_ptr<int> alive = m_Alive;
    auto closer = [this, alive](bool watched) {
        return [this, alive, watched] {
            if (!alive.expired()) {
                close(watched);
            }
        };
    };
    // Both buttons share one spot; the countdown keeps exactly one of them active.
    GameObject* skip = button("SkipButton", card, {0, -200, 0}, texts.m_Skip, closer(false));
    GameObject* close = button("CloseButton", card, {0, -200, 0}, texts.m_Close, closer(true));

    auto* counter = card->addComponent<AdCountdown>();
    counter->m_Left = countdownSeconds;
    counter->m_Rewarded = kind == AdKind::Rewarded;
    counter->m_Texts = texts;
    counter->m_Label = countdown;
    counter->m_Skip = skip;
    counter->m_Close = close;
    // Fills the empty countdown label and hides one button before the first update. A countdown of
    // 0 or less offers the close button at once.
    counter->refresh();
    m_Card = card;
}

// The callback is moved out and the members cleared before it runs, so it may call show again
// without its new card or callback being wiped here.
void ToolkitAdOverlay::close(bool watchedToEnd) {
    auto closed = std::move(m_Closed);
    m_Closed = nullptr;
    if (GameObject* card = m_Card.get()) {
        GameObject::destroy(card);  // at the end of the frame: we are inside its button's click
    }
    m_Card = nullptr;
    if (closed) {
        closed(watchedToEnd);
    }
}

void ToolkitAdOverlay::dismiss() {
    m_Closed = nullptr;
    if (GameObject* card = m_Card.get()) {
        GameObject::destroy(card);
    }
    m_Card = nullptr;
}

}  // namespace sdk
