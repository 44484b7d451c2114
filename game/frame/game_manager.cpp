/*
 * Keeps the stack of live screen layers and the screen-wide services around it. A push
 * instantiates a template, registers the layer in m_Dic, initialises it and then rechecks which
 * layer is on top; a pop unregisters, disposes, rechecks and destroys, in that order. The
 * registry, the popup queue and the announced top hold weak references, so lookups have to allow
 * for a layer that is already gone. Initialization comes first, as it finds the UI root and
 * computes the fit that FixedPosition and FixedRatio read.
 */
#include "game/frame/game_manager.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/frame/pool_manager.h"

engine::Event<bool> GameManager::OnApplicationFocusEvent;
engine::Event<SLayer*> GameManager::OnChangeTopLayer;

namespace {
constexpr float kHALF_MAX_WIDTH = 360.0f;
constexpr float kHALF_MAX_HEIGHT = 780.0f;
}  // namespace

void GameManager::Initialization(EnumValue rootTag, float width, float height,
                                 ScreenOrientation orientation) {
    // The frame loop paces every platform at 60 frames a second; only screen sleep needs a request.
    engine::ScreenSize screen{static_cast<int>(width), static_cast<int>(height)};
    // Without a running app the game area stands in for the screen, so both ratios come out as 1
    // and no correction is made.
    if (engine::App* app = engine::App::current()) {
        app->platform().setKeepScreenOn(true);
        screen = app->startupScreenSize();
    }
    m_TransUIRoot = engine::GameObject::findWithTag(rootTag.m_Name);
    if (!m_TransUIRoot)
        engine::logWarning(std::string("No object tagged ") + std::string(rootTag.m_Name) +
                           " for the UI root");
    ComputeScreenFit(static_cast<float>(screen.m_Width), static_cast<float>(screen.m_Height), width, height,
                     orientation);
}

void GameManager::ComputeScreenFit(float screenWidth, float screenHeight, float width, float height,
                                   ScreenOrientation orientation) {
    // A platform that reports no screen yet (a minimised window, a headless run without a size) would give
    // ratios of zero or infinity: the last good fit stays.
    if (!(screenWidth > 0) || !(screenHeight > 0) || !(width > 0) || !(height > 0)) {
        engine::logWarning("Screen fit asked for " + std::to_string(screenWidth) + " x " +
                           std::to_string(screenHeight) + " (game area " + std::to_string(width) + " x " +
                           std::to_string(height) + "): the last fit stays");
        return;
    }
    m_ScreenOrientation = orientation;
    DeviceScreenSize = {screenWidth, screenHeight};
    GameScreenSize = {width, height};
    Ratio = {1, 1};
    FixPixel = {0, 0};
    float wr = screenWidth / width;
    float hr = screenHeight / height;
    if (IsPortrait(orientation)) {
        // The screen is taller than the design: 1080 x 2160 for a 720 x 1280 area gives wr 1.5 and
        // hr 1.6875, so ry is 1.125 and FixPixel.y is 1280 * 0.125 / 2 = 80. At 1080 x 2400 the
        // quotient 1.25 is capped to 1.21875, giving 140.
        if (wr < hr) {
            float ry = std::min(hr / wr, kMAXRate);
            Ratio = {1, ry};
            FixPixel = {0, height * (ry - 1) / 2};
        } else if (wr > hr) {
            // A wider screen gets a ratio without a cap and no pixel offset: 1536 x 2048 on the
            // same area gives 2.133 / 1.6 = 1.333.
            Ratio = {wr / hr, 1};
        }
    } else if (wr > hr) {
        // In landscape the x axis takes the correction: 2400 x 1080 over 1280 x 720 gives 1.25,
        // capped to 1.21875, so FixPixel.x is 140.
        float rx = std::min(wr / hr, kMAXRate);
        Ratio = {rx, 1};
        FixPixel = {width * (rx - 1) / 2, 0};
    }
}

engine::Transform* GameManager::GetUIRoot() const {
    engine::GameObject* root = m_TransUIRoot.get();
    return root ? &root->transform() : nullptr;
}

SLayer* GameManager::Instantiate(const engine::TypeInfo& key, const std::string& path,
                                 engine::Transform* parent) {
    // A second push of a live class stops before an instance is made, and the Push templates then
    // skip initialisation and callback.
    if (Find(key))
        return nullptr;
    if (!parent)
        parent = GetUIRoot();
    engine::GameObject* instance =
        engine::Resources::instantiate(path, parent ? &parent->gameObject() : nullptr);
    if (!instance)
        return nullptr;
    auto* layer = instance->getComponent<SLayer>();
    if (!layer) {
        engine::logWarning("Template " + path + " has no layer");
        engine::DestroyImmediate(instance);
        return nullptr;
    }
    m_Dic.push_back({&key, layer});
    return layer;
}

bool GameManager::IsBuilt(std::string_view path) {
    if (engine::Resources::hasTemplate(path))
        return true;
    engine::logInfo("Screen not in this build: " + std::string(path));
    return false;
}

bool GameManager::PushLayer(const std::string& path, ActionOf<SLayer*> callback) {
    engine::Transform* parent = GetUIRoot();
    engine::GameObject* instance =
        engine::Resources::instantiate(path, parent ? &parent->gameObject() : nullptr);
    if (!instance)
        return false;
    auto* layer = instance->getComponent<SLayer>();
    // The run-time class is known only once the instance exists, so the duplicate check comes
    // after instantiation and a rejected instance has to be destroyed here.
    if (!layer || Find(layer->type())) {
        if (!layer)
            engine::logWarning("Template " + path + " has no layer");
        engine::DestroyImmediate(instance);
        return false;
    }
    m_Dic.push_back({&layer->type(), layer});
    layer->Initialization();
    if (callback)
        callback(layer);
    CheckTopLayer();
    return true;
}

SLayer* GameManager::Find(const engine::TypeInfo& key) const {
    for (const auto& entry : m_Dic) {
        if (entry.m_Key == &key)
            return entry.m_Layer.get();
    }
    return nullptr;
}

void GameManager::Pop(const engine::TypeInfo* key) {
    if (!key)
        return;
    for (size_t i = 0; i < m_Dic.size(); ++i) {
        if (m_Dic[i].m_Key == key) {
            PopAt(i);
            return;
        }
    }
}

void GameManager::Pop(SLayer* layer) {
    if (!layer)
        return;
    for (size_t i = 0; i < m_Dic.size(); ++i) {
        if (m_Dic[i].m_Layer.get() == layer) {
            PopAt(i);
            return;
        }
    }
}

// Expects a valid index. The entry leaves the registry first, so a Pop of the same layer from
// inside DisposeObject finds nothing and cannot recurse.
void GameManager::PopAt(size_t index) {
    engine::Weak<SLayer> weak = m_Dic[index].m_Layer;
    m_Dic.erase(m_Dic.begin() + static_cast<std::ptrdiff_t>(index));
    if (SLayer* layer = weak.get())
        layer->DisposeObject();
    // Runs before the destroy, so an announced top layer that is still alive differs from the new
    // top and the change is raised, even when no layer remains.
    CheckTopLayer();
    if (SLayer* layer = weak.get())
        engine::Destroy(&layer->gameObject());
    engine::Resources::unloadUnused();
}

void GameManager::Clear(Action callback) {
    // Moving the entries out lets disposal code push or pop without disturbing this loop; a layer
    // pushed meanwhile is not disposed here.
    std::vector<Entry> entries = std::move(m_Dic);
    m_Dic.clear();
    for (auto& entry : entries) {
        if (SLayer* layer = entry.m_Layer.get()) {
            layer->DisposeObject();
            if (SLayer* still = entry.m_Layer.get())
                engine::Destroy(&still->gameObject());
        }
    }
    m_TopLayer.reset();
    engine::Resources::unloadUnused();
    if (callback)
        callback();
}

void GameManager::NotifyAll(EnumValue value) {
    // Works on a copy, as Notify may change m_Dic and invalidate its iterators; layers destroyed
    // during the round are skipped.
    std::vector<engine::Weak<SLayer>> layers;
    for (const auto& entry : m_Dic)
        layers.push_back(entry.m_Layer);
    for (auto& weak : layers) {
        if (SLayer* layer = weak.get())
            layer->Notify(value);
    }
}

SLayer* GameManager::FindByName(std::string_view className) const {
    for (const auto& entry : m_Dic) {
        if (std::string_view(entry.m_Key->m_Name) == className)
            return entry.m_Layer.get();
    }
    return nullptr;
}

bool GameManager::NotifyByName(std::string_view className, EnumValue value) {
    SLayer* layer = FindByName(className);
    if (!layer)
        return false;
    layer->Notify(value);
    return true;
}

SLayer* GameManager::GetTopLayer() const {
    SLayer* top = nullptr;
    for (const auto& entry : m_Dic) {
        SLayer* layer = entry.m_Layer.get();
        if (!layer || !layer->IsTopCheckable || !layer->CacheGameObject().activeInHierarchy())
            continue;
        // Strictly greater, so on equal depth the earlier registered layer stays on top: depths
        // 10, 30, 30 pick the second.
        if (!top || layer->Depth > top->Depth)
            top = layer;
    }
    return top;
}

void GameManager::CheckTopLayer() {
    if (OnChangeTopLayer.size() == 0)
        return;
    SLayer* top = GetTopLayer();
    if (top == m_TopLayer.get())
        return;
    // Stored before raising, so a listener that calls CheckTopLayer again does not announce the
    // same layer twice.
    m_TopLayer = top;
    OnChangeTopLayer.raise(top);
}

void GameManager::RemovePopup() {
    if (!m_EscapePopupQueue.empty())
        m_EscapePopupQueue.pop_front();
}

void GameManager::RemovePopup(SLayer* layer) {
    for (auto it = m_EscapePopupQueue.begin(); it != m_EscapePopupQueue.end(); ++it) {
        if (it->get() == layer) {
            m_EscapePopupQueue.erase(it);
            return;
        }
    }
}

std::vector<std::pair<const engine::TypeInfo*, SLayer*>> GameManager::Registry() const {
    std::vector<std::pair<const engine::TypeInfo*, SLayer*>> out;
    for (const auto& entry : m_Dic) {
        if (SLayer* layer = entry.m_Layer.get())
            out.emplace_back(entry.m_Key, layer);
    }
    return out;
}

void GameManager::update() {
    m_Tick += engine::Time::deltaTime();
    SpawnTouchEffects();
    RouteEscape();
}

void GameManager::SpawnTouchEffects() {
    engine::Input* input = engine::Input::current();
    engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
    engine::Transform* root = GetUIRoot();
    if (!m_TouchParticleType || !input || !ui || !root)
        return;
    float rootScale = root->lossyScale().x;
    if (rootScale == 0.0f)
        return;
    for (const engine::Touch& touch : input->touches()) {
        if (touch.m_Phase != engine::TouchPhase::Ended)
            continue;
        // Input pixels have their origin at the bottom left; the toolkit's screen points at the top left.
        engine::Vec2 screen{touch.m_Position.x, static_cast<float>(ui->screenHeight()) - touch.m_Position.y};
        engine::Vec3 world = ui->screenToWorld({screen.x, screen.y});
        // World units become root units before clamping: at a root scale of 0.01, world x 4.5
        // becomes 450 and is limited to 360.
        float x = std::clamp(world.x / rootScale, -kHALF_MAX_WIDTH, kHALF_MAX_WIDTH);
        float y = std::clamp(world.y / rootScale, -kHALF_MAX_HEIGHT, kHALF_MAX_HEIGHT);
        PoolManager* pools = PoolManager::Instance();
        SObject* effect = pools ? pools->Pop(*m_TouchParticleType, pools->GetDefaultParent()) : nullptr;
        if (!effect)
            continue;
        effect->CacheTransform().setLocalPosition({x, y, 0});
        effect->Show();
    }
}

void GameManager::RouteEscape() {
    engine::Input* input = engine::Input::current();
    if (!input || !input->backPressed())
        return;
    // An active UINetworkProgress layer swallows the back key, ahead of popups too.
    for (const auto& entry : m_Dic) {
        if (std::string_view(entry.m_Key->m_Name) == "UINetworkProgress") {
            SLayer* progress = entry.m_Layer.get();
            if (progress && progress->CacheGameObject().activeInHierarchy())
                return;
        }
    }
    // Popups destroyed without RemovePopup leave null entries at the front, which would otherwise
    // hide a live popup behind them.
    while (!m_EscapePopupQueue.empty() && !m_EscapePopupQueue.front().get())
        m_EscapePopupQueue.pop_front();
    SLayer* target = !m_EscapePopupQueue.empty() ? m_EscapePopupQueue.front().get() : GetTopLayer();
    // A front popup with IsEscapeEvent off blocks the key; it does not fall through to the top
    // layer.
    if (target && target->IsEscapeEvent)
        target->OnEscapeEvent();
}

void GameManager::onApplicationFocus(bool focused) {
    // Time spent out of focus is added to the tick on return: lost at 100 s and back at 160 s adds
    // 60.
    double now = engine::Time::realtimeSinceStartup();
    if (!focused)
        m_PauseTime = now;
    else
        m_Tick += static_cast<float>(now - m_PauseTime);
    OnApplicationFocusEvent.raise(focused);
}

// The events are static and outlive the instance, so their listeners are dropped here before the
// base disposal.
void GameManager::DisposeObject() {
    OnApplicationFocusEvent.clear();
    OnChangeTopLayer.clear();
    SingletonGameObject<GameManager>::DisposeObject();
}
