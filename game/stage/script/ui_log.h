#pragma once
// The log of every line played in the current episode (first entry per row wins, insertion order kept) and
// the log screen that shows it as a list of speech bubbles.
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/frame/s_layer.h"
#include "game/story/vn_story_data.h"

class UILogSlot;
namespace engine::ui {
class ScrollView;
}

class UILog : public SLayer {
    ENGINE_COMPONENT(UILog, SLayer)
public:
    static constexpr const char* kTEMPLATE = "UI/Story/UILog";
    static constexpr const char* kSLOT_TEMPLATE = "UI/Story/UILogSlot";

    static void Clear() { Table().clear(); }
    static void AddLog(int index, const VNScriptData& data);
    static const engine::OrderedMap<int, VNScriptData>& Entries() { return Table(); }

    engine::ui::ScrollView* m_ScrollView = nullptr;
    engine::GameObject* m_Content = nullptr;  // the bubbles' parent inside the scroll view

    void Initialization() override;
    void OnEscapeEvent() override;
    void DisposeObject() override;
    const std::vector<UILogSlot*>& Slots() const { return m_List; }

private:
    static engine::OrderedMap<int, VNScriptData>& Table();
    std::vector<UILogSlot*> m_List;
};
