#pragma once
// The illustration layer: the row's illustrations, each in a slot matched by picture name, so that a picture
// a row lists again stays in its slot and only plays its new effect. Slots of earlier rows are removed a
// moment after the new row's slots appeared; a video slot survives the per-row hide.
#include <string>
#include <vector>

#include "game/stage/ui_base_layers.h"

class UIBaseIllustSlot;

class UIIllust : public UIBaseIllust {
    ENGINE_COMPONENT(UIIllust, UIBaseIllust)
public:
    // How long old slots stay under the new ones before they are removed.
    static constexpr float kREMOVE_DELAY = 0.05f;
    static constexpr int kBASE_DEPTH = 4;

    // Template path of the slot; set up by the layer's template.
    std::string m_SlotTemplate;

    void Initialization() override;
    void UpdateUI(int dataIndex, const std::vector<VNIllustData>& list, Action endCallback) override;
    void FinishDirection() override;
    void Hide() override;
    void DisposeObject() override;

    const std::vector<UIBaseIllustSlot*>& Slots() const { return m_List; }

protected:
    engine::Routine UpdateWatch(int dataIndex, std::string videoName);
    void DisposeSlots();

    std::vector<UIBaseIllustSlot*> m_List;
};
