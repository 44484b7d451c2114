/*
 * Looks up the stored text code whenever the component is enabled and writes the text into the
 * Label on the same object, doing nothing when the label or the TextManager is missing.
 */
#include "game/screens/parts/bundle_text_label.h"

#include "engine/ui/label.h"
#include "game/tables/text_manager.h"

void BundleTextLabel::onEnable() {
    auto* label = gameObject().getComponent<engine::ui::Label>();
    TextManager* texts = TextManager::Instance();
    if (!label || !texts)
        return;
    label->setText(m_IsLocal ? texts->GetLocalText(m_TextCode) : texts->GetBundleText(m_TextCode));
}
