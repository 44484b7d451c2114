#pragma once
// The screen stack: the registry of live layers keyed by their class (at most one per class, kept in
// insertion order), the top layer and its change event, back-key routing, the touch effect, the screen fit
// and the tick since the last server-time sync.
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/res/resources.h"
#include "game/frame/action.h"
#include "game/frame/enum_value.h"
#include "game/frame/s_layer.h"
#include "game/frame/screen_orientation.h"
#include "game/frame/singleton_game_object.h"

class GameManager : public SingletonGameObject<GameManager> {
    ENGINE_COMPONENT(GameManager, SingletonGameObject<GameManager>)
public:
    static engine::Event<bool> OnApplicationFocusEvent;
    static engine::Event<SLayer*> OnChangeTopLayer;

    static constexpr float kMAXRate = 1.21875f;
    engine::Vec2 Ratio{1, 1};
    engine::Vec2 FixPixel{0, 0};
    engine::Vec2 DeviceScreenSize{0, 0};
    engine::Vec2 GameScreenSize{720, 1280};

    // 60 frames a second, no screen sleep, UI root by tag, screen fit.
    void Initialization(EnumValue rootTag, float width, float height, ScreenOrientation orientation);
    // The fit alone, for a given device screen (Initialization uses the platform's start-up size).
    void ComputeScreenFit(float screenWidth, float screenHeight, float width, float height,
                          ScreenOrientation orientation);
    engine::Transform* GetUIRoot() const;
    ScreenOrientation GetScreenOrientation() const { return m_ScreenOrientation; }

    float GetTick() const { return m_Tick; }
    void ClearTick() { m_Tick = 0; }
    // Component type of the pooled touch effect; nullptr = none.
    void SetTouchEffectType(const engine::TypeInfo* type) { m_TouchParticleType = type; }
    template <class T>
    void SetTouchEffectType() {
        m_TouchParticleType = &T::staticType();
    }

    template <class T>
    void Push(const std::string& path, Action disposeCallback = nullptr,
              engine::Transform* parent = nullptr) {
        SLayer* layer = Instantiate(T::staticType(), path, parent);
        if (!layer)
            return;
        layer->Initialization();
        layer->SetDisposeCallback(std::move(disposeCallback));
        CheckTopLayer();
    }
    template <class T>
    void Push(ActionOf<T*> callback, const std::string& path) {
        SLayer* layer = Instantiate(T::staticType(), path, nullptr);
        if (!layer)
            return;
        layer->Initialization();
        if (callback) {
            if (T* t = layer->CacheGameObject().getComponent<T>())
                callback(t);
        }
        CheckTopLayer();
    }

    // Whether this build has the screen of that template path. Screens that are not built yet are skipped by
    // their callers (with an information line naming them); pushing an unknown path is an error.
    static bool IsBuilt(std::string_view path);

    // Push for a layer whose class the caller cannot name: the layer is registered under its own run-time
    // class (an instance of a class already live is destroyed again). False when nothing was registered.
    bool PushLayer(const std::string& path, ActionOf<SLayer*> callback);

    template <class T>
    void Pop() {
        Pop(&T::staticType());
    }
    void Pop(const engine::TypeInfo* key);
    void Pop(SLayer* layer);
    void Clear(Action callback);

    template <class T>
    static void DisposeObjectList(std::vector<T*>* list) {
        if (!list)
            return;
        for (T* item : *list) {
            if (item)
                item->DisposeObject();
        }
        list->clear();
    }

    template <class T>
    void Show() {
        if (SLayer* layer = Find(T::staticType()))
            layer->Show();
    }
    template <class T>
    void Hide() {
        if (SLayer* layer = Find(T::staticType()))
            layer->Hide();
    }
    template <class T>
    bool HasKey() const {
        return Find(T::staticType()) != nullptr;
    }
    template <class T>
    bool IsActive() const {
        SLayer* layer = Find(T::staticType());
        return layer && layer->CacheGameObject().activeInHierarchy();
    }
    template <class T>
    bool IsTop() const {
        SLayer* top = GetTopLayer();
        return top && top->isExactly<T>();
    }
    template <class T>
    T* GetObject() const {
        SLayer* layer = Find(T::staticType());
        return layer ? layer->CacheGameObject().getComponent<T>() : nullptr;
    }
    template <class T>
    bool TryGetObject(T*& out) const {
        out = GetObject<T>();
        return Find(T::staticType()) != nullptr;
    }
    template <class T>
    void Notify(EnumValue value) {
        if (SLayer* layer = Find(T::staticType()))
            layer->Notify(value);
    }
    template <class T>
    bool CheckResult(EnumValue value) {
        SLayer* layer = Find(T::staticType());
        return layer ? layer->CheckResult(value) : false;
    }
    template <class T>
    void SendObject(EnumValue value, SObject* obj) {
        if (SLayer* layer = Find(T::staticType()))
            layer->ReceiveObject(value, obj);
    }
    void NotifyAll(EnumValue value);
    // The registered layer whose registry class has this name, for callers that cannot name the class;
    // nullptr when none is registered.
    SLayer* FindByName(std::string_view className) const;
    // Notifies the layer registered under `className`; false (and nothing happens) when none is.
    bool NotifyByName(std::string_view className, EnumValue value);

    SLayer* GetTopLayer() const;
    void CheckTopLayer();
    SLayer* GetAnnouncedTopLayer() const { return m_TopLayer.get(); }

    void AddPopup(SLayer* layer) { m_EscapePopupQueue.emplace_back(layer); }
    void RemovePopup();
    // Removes this popup's entry (the front one when popups close in the order they opened).
    void RemovePopup(SLayer* layer);
    bool IsActivePopup() const { return !m_EscapePopupQueue.empty(); }

    // Registered layers in registry order (for tests and tools).
    std::vector<std::pair<const engine::TypeInfo*, SLayer*>> Registry() const;

    void DisposeObject() override;

protected:
    void update() override;
    void onApplicationFocus(bool focused) override;

private:
    struct Entry {
        const engine::TypeInfo* m_Key;
        engine::Weak<SLayer> m_Layer;
    };
    SLayer* Instantiate(const engine::TypeInfo& key, const std::string& path, engine::Transform* parent);
    SLayer* Find(const engine::TypeInfo& key) const;
    void PopAt(size_t index);
    void SpawnTouchEffects();
    void RouteEscape();

    std::deque<engine::Weak<SLayer>> m_EscapePopupQueue;
    engine::Weak<SLayer> m_TopLayer;
    std::vector<Entry> m_Dic;
    engine::Weak<engine::GameObject> m_TransUIRoot;
    float m_Tick = 0;
    double m_PauseTime = 0;
    const engine::TypeInfo* m_TouchParticleType = nullptr;
    ScreenOrientation m_ScreenOrientation = ScreenOrientation::Portrait;
};
