/*
 * Picks the local or server table by m_Type and writes the label once, so that table must be
 * loaded before the component is created.
 */
#include "game/tables/text_initializer.h"

#include "engine/ui/label.h"
#include "game/tables/text_manager.h"

void TextInitializer::onCreate() {
    if (!m_Label)
        m_Label = CacheGameObject().getComponent<engine::ui::Label>();
    if (m_Label && m_Type == 0)
        m_Label->setText(TextManager::Instance()->GetLocalText(m_TextCode));
    else if (m_Label && m_Type == 1)
        m_Label->setText(TextManager::Instance()->GetBundleText(m_TextCode));
    engine::Destroy(this);
}
