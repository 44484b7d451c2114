#pragma once
// The stage layers the script player drives besides background, characters and the text box. Each is an
// abstract stage layer with the one operation the player calls per row; the game's layers derive from these.
#include <string>
#include <vector>

#include "game/stage/ui_base_vn_layer.h"
#include "game/story/vn_story_data.h"

class UIBaseScreenEffect : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseScreenEffect, UIBaseVNLayer)
public:
    // The chain does not wait for the screen effect.
    virtual void UpdateUI(const VNScreenData& data) = 0;
};

class UIBaseIllust : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseIllust, UIBaseVNLayer)
public:
    virtual void UpdateUI(int dataIndex, const std::vector<VNIllustData>& list, Action endCallback) = 0;
};

class UIBaseVNDebug : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseVNDebug, UIBaseVNLayer)
public:
    virtual void UpdateUI(const VNStoryData& data, int length, Action callback) = 0;
};

class UIBaseSelect : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseSelect, UIBaseVNLayer)
public:
    // The chosen option comes back through the player's MoveToSelect.
    virtual void UpdateUI(const std::vector<VNSelectData>& list, float timeLimit) = 0;
};

// Answer areas on a picture, in game-screen units with the origin at the top left: a release of the primary
// pointer inside one reports its INDEX through OnSelected. What a selection does is the concrete layer's.
class UIBaseInference : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseInference, UIBaseVNLayer)
public:
    virtual void UpdateUI(const std::string& imageName, const std::vector<VNInferenceData>& list);
    virtual void OnSelected(int index) {}
    void FinishDirection() override {}
    void DisposeObject() override { m_List.clear(); }
    const std::vector<VNInferenceData>& Areas() const { return m_List; }
    // The first area holding the game-screen point, or nullptr.
    const VNInferenceData* FindArea(float x, float y) const;

protected:
    void fixedUpdate() override;
    std::vector<VNInferenceData> m_List;
};

// Shows a reward of the row until the player finishes the direction.
class UIBaseReward : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseReward, UIBaseVNLayer)
public:
    virtual void UpdateUI(const VNRewardData& data);
    void FinishDirection() override;
    void DisposeObject() override { m_Data = {}; }
    const VNRewardData& GetData() const { return m_Data; }

protected:
    VNRewardData m_Data;
};

// A minimal text layer: shows itself and waits for a tap.
class UIBaseChatting : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseChatting, UIBaseVNLayer)
public:
    virtual void UpdateUI(const VNScriptData& data, Action endCallback);
    void FinishDirection() override;
    void DisposeObject() override { m_EndCallback = nullptr; }
};
