/*
 * Supplies three minimal screen layers and registers a builder for each under a resource path, so
 * code that opens those screens by path gets these instead. Every build adds a panel, then the
 * layer, and appends a note to the caller's list, so the list shows the screens in creation order.
 */
#pragma once
// Stand-ins for the title logo, title and download screen, registered under their real paths: the logo pops
// itself on back, each screen notes its arrival.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/panel.h"
#include "game/frame/game_manager.h"
#include "game/tables/constants.h"

class UITitleLogo : public SLayer {
    ENGINE_COMPONENT(UITitleLogo, SLayer)
public:
    void OnEscapeEvent() override { GameManager::Instance()->Pop(this); }
    void DisposeObject() override { SLayer::DisposeObject(); }
};
class UITitle : public SLayer {
    ENGINE_COMPONENT(UITitle, SLayer)
public:
    void DisposeObject() override { SLayer::DisposeObject(); }
};
class UIBundle : public SLayer {
    ENGINE_COMPONENT(UIBundle, SLayer)
public:
    void DisposeObject() override { SLayer::DisposeObject(); }
};

// The builder copies the depth and the note but holds the log by reference, so the log must
// outlive the registered template. The note is added at each build, not at registration.
template <class T>
void RegisterStandIn(const char* path, int depth, std::vector<std::string>& log, std::string note) {
    engine::Resources::registerTemplate(path, [&log, depth, note](engine::GameObject* parent) {
        engine::GameObject* o = engine::GameObject::create(T::staticType().m_Name, parent);
        o->addComponent<engine::ui::Panel>()->setDepth(depth);
        o->addComponent<T>();
        log.push_back(note);
        return o;
    });
}

inline void RegisterStandInScreens(std::vector<std::string>& log) {
    RegisterStandIn<UITitleLogo>(Constants::kPATH_UI_TITLE_LOGO, 300, log, "logo");
    RegisterStandIn<UITitle>(Constants::kPATH_UI_TITLE, 10, log, "title");
    RegisterStandIn<UIBundle>(Constants::kPATH_UI_BUNDLE, 20, log, "bundle");
}
