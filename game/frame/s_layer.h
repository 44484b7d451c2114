#pragma once
// Base of every screen, popup and stage layer that the screen stack manages. Each screen declares a nested
// kNOTIFY enum; the values passed to Notify, CheckResult and ReceiveObject are of the receiver's own enum.
#include "game/frame/action.h"
#include "game/frame/enum_value.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Panel;
}

class SLayer : public SObject {
    ENGINE_COMPONENT(SLayer, SObject)
public:
    int Depth = 0;
    bool IsEscapeEvent = false;
    bool IsTopCheckable = false;

    void DisposeObject() override;
    void Show() override;
    void Hide() override;

    virtual void OnEscapeEvent() {}
    virtual void Notify(EnumValue value) {}
    virtual bool CheckResult(EnumValue value) { return false; }
    virtual void ReceiveObject(EnumValue value, SObject* obj) {}
    // Escape on, top-checkable, depth from the root panel. Derived layers call it first.
    virtual void Initialization();
    virtual void SetDisposeCallback(Action callback) { m_ActionOfDispose = std::move(callback); }

protected:
    void UpdateDepth();

    engine::ui::Panel* m_RootPanel = nullptr;
    Action m_ActionOfDispose;
};
