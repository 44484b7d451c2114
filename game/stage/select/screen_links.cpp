/*
 * Finds layers in the game manager's registry by class name and acts on the match. IsActive,
 * Notify and Show go through Find and do nothing, or give false, when it returns null; Push works
 * by template path instead. Without a game manager the lookups find nothing and Push gives false.
 */
#include "game/stage/select/screen_links.h"

#include <string>

#include "game/frame/game_manager.h"

namespace ScreenLinks {

SLayer* Find(std::string_view className) {
    if (!GameManager::HasInstance())
        return nullptr;
    for (const auto& [key, layer] : GameManager::Instance()->Registry()) {
        if (layer && key && className == key->m_Name)
            return layer;
    }
    return nullptr;
}

bool IsActive(std::string_view className) {
    SLayer* layer = Find(className);
    return layer && layer->CacheGameObject().activeInHierarchy();
}

bool IsTop(std::string_view className) {
    if (!GameManager::HasInstance())
        return false;
    SLayer* top = GameManager::Instance()->GetTopLayer();
    // The name compared is that of the layer's own type, so asking for a base class does not match
    // a layer derived from it.
    return top && className == top->type().m_Name;
}

void Notify(std::string_view className, EnumValue value) {
    if (SLayer* layer = Find(className))
        layer->Notify(value);
}

void Show(std::string_view className) {
    if (SLayer* layer = Find(className))
        layer->Show();
}

bool Push(std::string_view path) {
    return GameManager::HasInstance() && GameManager::Instance()->PushLayer(std::string(path), nullptr);
}

}  // namespace ScreenLinks
