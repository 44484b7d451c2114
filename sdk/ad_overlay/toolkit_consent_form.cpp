/*
 * Asks the player for consent on a full-screen card and passes the answer to a callback. Showing
 * builds the card and its two buttons, each bound to a fixed answer; a click removes the card and
 * then runs the callback. With no UI root left, the answer is an immediate no.
 */
#include "sdk/ad_overlay/toolkit_consent_form.h"

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/touch_area.h"
#include "sdk/ad_overlay/card_parts.h"

namespace sdk {

using engine::GameObject;
using engine::gfx::Color;

ToolkitConsentForm::ToolkitConsentForm(GameObject* uiRoot, int depth) : m_Root(uiRoot), m_Depth(depth) {}

// An unanswered form is taken down without calling back, so the owner gets no answer in that case.
ToolkitConsentForm::~ToolkitConsentForm() {
    m_Answered = nullptr;
    if (GameObject* card = m_Card.get())
        GameObject::destroy(card);
}

// A form still open is replaced, and the new callback takes the place of the old one, which is not
// called.
void ToolkitConsentForm::show(std::function<void(bool)> answered) {
    if (GameObject* old = m_Card.get())
        GameObject::destroy(old);
    GameObject* root = m_Root.get();
    if (root == nullptr) {
        answered(false);  // nowhere to ask: no consent
        return;
    }
    m_Answered = std::move(answered);
    GameObject* card = GameObject::create("ConsentForm", root);
    card->addComponent<engine::ui::Panel>()->setDepth(m_Depth);
    // The backdrop covers the tallest screen and takes every touch until the player answers.
    GameObject* backdrop = cards::box("Backdrop", card, {}, 720, 1560, Color{0.05f, 0.05f, 0.08f, 0.85f}, 0);
    backdrop->addComponent<engine::ui::TouchArea>()->fitToWidgets();
    cards::box("Frame", card, {0, 40, 0}, 620, 700, Color{0.97f, 0.95f, 0.9f, 1.0f}, 1);
    const ConsentFormTexts texts = m_Texts ? m_Texts() : ConsentFormTexts{};
    cards::label("Title", card, {0, 300, 0}, 40, texts.m_Title, 2)->setColor(Color::black());
    auto* text = cards::label("Text", card, {0, 80, 0}, 26, texts.m_Text, 2);
    text->setColor(Color::black());
    // The width stays at 540, inside the 620 wide frame, while the height follows the length of
    // the text.
    text->setOverflow(engine::ui::Overflow::ResizeHeight);
    text->setSize(540, 200);
    text->setAlign(engine::ui::TextAlign::Center);

    // Guards the handlers' plain this pointer: a click that arrives after the form is destroyed
    // finds m_Alive expired and is ignored.
    std::weak_ptr<int> alive = m_Alive;
    auto answerer = [this, alive](bool consents) {
        return [this, alive, consents] {
            if (!alive.expired())
                answer(consents);
        };
    };
    // The centres are 300 apart and each button is 240 wide, which leaves a gap of 60.
    cards::button("DisagreeButton", card, {-150, -220, 0}, texts.m_Disagree, answerer(false));
    cards::button("AgreeButton", card, {150, -220, 0}, texts.m_Agree, answerer(true));
    m_Card = card;
}

// State is cleared before the callback runs, so the callback may show a new form.
void ToolkitConsentForm::answer(bool consents) {
    auto answered = std::move(m_Answered);
    m_Answered = nullptr;
    if (GameObject* card = m_Card.get())
        GameObject::destroy(card);  // at the end of the frame: we are inside its button's click
    m_Card = nullptr;
    if (answered)
        answered(consents);
}

}  // namespace sdk
