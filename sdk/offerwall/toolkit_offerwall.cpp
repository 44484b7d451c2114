/*
 * Draws the offerwall as a card of offer rows and turns button clicks into the two callbacks given
 * to show(). Each show() builds a new card and stores its callbacks; a row's button then leads to
 * complete(), and the close button to close(), which drops both callbacks and the card. The card
 * and its root are held weakly, so either may vanish with the UI, and every use fetches the
 * pointer again and tests it.
 */
#include "sdk/offerwall/toolkit_offerwall.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/touch_area.h"
#include "sdk/ad_overlay/card_parts.h"

namespace sdk {

using engine::GameObject;
using engine::gfx::Color;

namespace {
// Row positions run 260, 110, -40, -190, -340, which keeps the fifth above the close button at
// -470. Changing the height or the count has to preserve that.
constexpr int kROW_HEIGHT = 150;
constexpr int kROWS_TOP = 260;
constexpr std::size_t kMAX_ROWS = 5;  // what fits between the hint and the close button
}  // namespace

ToolkitOfferwall::ToolkitOfferwall(GameObject* uiRoot, int depth) : m_Root(uiRoot), m_Depth(depth) {}

// Takes the card down without reporting closed().
ToolkitOfferwall::~ToolkitOfferwall() {
    m_Completed = nullptr;
    m_Closed = nullptr;
    if (GameObject* card = m_Card.get())
        GameObject::destroy(card);
}

void ToolkitOfferwall::show(const std::vector<OfferwallOffer>& offers, const std::string& currency,
                            std::function<void(int)> completed, std::function<void()> closed) {
    // Only one card exists at a time. The callbacks of a replaced card are overwritten below
    // without being called.
    if (GameObject* old = m_Card.get())
        GameObject::destroy(old);
    GameObject* root = m_Root.get();
    if (root == nullptr) {
        closed();  // nowhere to show the wall: it is left at once
        return;
    }
    m_Completed = std::move(completed);
    m_Closed = std::move(closed);
    // Kept for the life of the card, so the "done" label added later matches the language of the
    // other words.
    m_Shown = m_Texts ? m_Texts() : OfferwallCardTexts{};
    GameObject* card = GameObject::create("Offerwall", root);
    card->addComponent<engine::ui::Panel>()->setDepth(m_Depth);
    GameObject* backdrop = cards::box("Backdrop", card, {}, 720, 1560, Color{0.04f, 0.1f, 0.16f, 0.92f}, 0);
    backdrop->addComponent<engine::ui::TouchArea>()->fitToWidgets();
    cards::box("Frame", card, {0, 0, 0}, 660, 1100, Color{0.96f, 0.97f, 0.99f, 1.0f}, 1);
    cards::label("Title", card, {0, 480, 0}, 44, m_Shown.m_Title, 2)->setColor(Color{0.1f, 0.3f, 0.55f, 1});
    auto* hint = cards::label("Hint", card, {0, 400, 0}, 26, m_Shown.m_Hint, 2);
    hint->setColor(Color::black());
    hint->setOverflow(engine::ui::Overflow::ShrinkContent);
    hint->setSize(600, 60);

    // The buttons belong to the card and could be clicked after this object is gone. m_Alive dies
    // with the object, so the handlers test it before using `this`.
    std::weak_ptr<int> alive = m_Alive;
    // Offers past the fifth are not listed and so cannot be completed. The loop position is the
    // index reported to the caller.
    for (std::size_t i = 0; i < offers.size() && i < kMAX_ROWS; ++i) {
        const int index = static_cast<int>(i);
        const std::string name = "Offer" + std::to_string(i);
        GameObject* row = cards::box(name.c_str(), card, {0, float(kROWS_TOP - index * kROW_HEIGHT), 0}, 600,
                                     kROW_HEIGHT - 16, Color{0.88f, 0.92f, 0.97f, 1.0f}, 2);
        auto* offerName = cards::label("Name", row, {-120, 22, 0}, 26, offers[i].m_Name, 3);
        offerName->setColor(Color::black());
        offerName->setOverflow(engine::ui::Overflow::ShrinkContent);
        offerName->setSize(330, 70);
        offerName->setAlign(engine::ui::TextAlign::Left);
        // With the default text, an amount of 40 in "coins" reads "+40 coins".
        auto* pays = cards::label("Pays", row, {-120, -36, 0}, 26,
                                  engine::format(m_Shown.m_Pays, offers[i].m_Amount, currency), 3);
        pays->setColor(Color{0.15f, 0.5f, 0.2f, 1});
        pays->setSize(330, 40);
        pays->setAlign(engine::ui::TextAlign::Left);
        cards::button("CompleteButton", row, {170, 0, 0}, m_Shown.m_Complete, [this, alive, index] {
            if (!alive.expired())
                complete(index);
        });
    }
    cards::button("CloseButton", card, {0, -470, 0}, m_Shown.m_Close, [this, alive] {
        if (!alive.expired())
            close();
    });
    m_Card = card;
}

void ToolkitOfferwall::complete(int index) {
    GameObject* card = m_Card.get();
    GameObject* row = card ? card->findChild("Offer" + std::to_string(index)) : nullptr;
    GameObject* button = row ? row->findChild("CompleteButton") : nullptr;
    // An inactive button marks an offer already completed, so a second click neither adds a label
    // nor reports again.
    if (!button || !button->activeSelf())
        return;
    button->setActive(false);
    cards::label("Done", row, {170, 0, 0}, 30, m_Shown.m_Done, 4)->setColor(Color{0.15f, 0.5f, 0.2f, 1});
    if (m_Completed)
        m_Completed(index);
}

void ToolkitOfferwall::close() {
    // Members are emptied before the callback runs, so it may call show() again without the new
    // card or callbacks being wiped afterwards.
    auto closed = std::move(m_Closed);
    m_Closed = nullptr;
    m_Completed = nullptr;
    if (GameObject* card = m_Card.get())
        GameObject::destroy(card);  // at the end of the frame: we are inside its button's click
    m_Card = nullptr;
    if (closed)
        closed();
}

}  // namespace sdk
