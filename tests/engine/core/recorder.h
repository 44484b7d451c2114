#pragma once
// A component that writes every hook it receives into a shared journal, for order tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder, engine::Component)
public:
    Recorder(Journal& journal, std::string label) : m_Journal(&journal), m_Label(std::move(label)) {}

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
    void onApplicationQuit() override { note("quit"); }

    void note(const std::string& what) { m_Journal->push_back(m_Label + ":" + what); }

private:
    Journal* m_Journal;
    std::string m_Label;
};

// An app on the headless platform; frames are stepped by the test.
struct HeadlessApp {
    explicit HeadlessApp(engine::HeadlessSettings settings = {}) {
        auto p = std::make_unique<engine::HeadlessPlatform>(std::move(settings));
        platform = p.get();
        app = std::make_unique<engine::App>(std::move(p));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->step();
    }
    engine::HeadlessPlatform* platform;
    std::unique_ptr<engine::App> app;
};

// Only the entries of the journal that contain `fragment`.
inline Journal only(const Journal& journal, const std::string& fragment) {
    Journal out;
    for (auto& line : journal) {
        if (line.find(fragment) != std::string::npos)
            out.push_back(line);
    }
    return out;
}

}  // namespace enginetest
