#pragma once
// General utilities: time comparisons, URL opening with a return notice, the support mail, quitting, size
// fitting, touch picking, tag lookup and the table readers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/frame/action.h"
#include "game/frame/enum_value.h"
#include "game/frame/singleton_object.h"

namespace engine::ui {
class Animator;
struct AnimationState;
}  // namespace engine::ui

class UtilManager : public SingletonObject<UtilManager> {
public:
    engine::Vec2 ScreenMaxSize{720, 1560};

    template <class T>
    T* FindObject(EnumValue tag) const {
        return FindObject<T>(tag.m_Name);
    }
    template <class T>
    T* FindObject(std::string_view tag) const {
        engine::GameObject* object = engine::GameObject::findWithTag(tag);
        return object ? object->getComponent<T>() : nullptr;
    }

    // Opens `path` outside the game; `resumeCallback` runs once at the next focus gain.
    void OpenURL(const std::string& path, Action resumeCallback = nullptr);
    void KillApp();
    void SendToMail(const std::string& emailAddress, const std::string& subject, const std::string& body,
                    const std::string& uuid, const std::string& loginType, const std::string& bundleVer);
    // The address SendToMail opens.
    std::string BuildMailAddress(const std::string& emailAddress, const std::string& subject,
                                 const std::string& body, const std::string& uuid,
                                 const std::string& loginType, const std::string& bundleVer) const;
    std::string EscapeURL(std::string_view url) const;
    // A 200 ms vibration at amplitude 65 through the vibration service, once one is installed.
    void Vibrator();
    void SetVibrationService(ActionOf<int, int> vibrate) { m_Vibrate = std::move(vibrate); }

    bool IsValidTime(int64_t stdt, int64_t curTime, int64_t eddt) const;
    double GetRemainTime(int64_t curTime, int64_t compareDT) const;
    // Calendar dates in the device's time zone.
    bool IsDifferentDay(int64_t curTime, int64_t compareDT) const;
    engine::Vec2 FixedToMaxSize(int maxWidth, int maxHeight, int currentWidth, int currentHeight) const;

    // The T on the topmost touch area under the pointer, or nothing.
    template <class T>
    T* GetTouchObject() const {
        engine::GameObject* hit = TouchedObject();
        return hit ? hit->getComponent<T>() : nullptr;
    }
    // The state at the 1-based position `findIndex` of an animation's states (in the order its clips were
    // added), or the state of that name; nothing when the animation or the state is absent.
    engine::ui::AnimationState* GetAnimationState(engine::ui::Animator* animation, int findIndex) const;
    engine::ui::AnimationState* GetAnimationState(engine::ui::Animator* animation,
                                                  std::string_view name) const;
    // This platform has no Android build-version class: 0.
    int GetAndoridAPILevel() const { return 0; }

    // A screen point (pixels, origin bottom left) on the UI plane, in game units.
    engine::Vec2 ScreenToWorldPoint(engine::Vec2 screenPos) const;
    engine::Vec2 ClampPositionWithScreenSize(engine::Vec2 worldPos) const;

    // Table readers, defined in game/tables/table_parse.h (include it to use them). Missing, empty or
    // malformed text gives an empty list and a log line.
    template <class T>
    std::vector<T> ParseToBundleJson(EnumValue bundle, std::string_view path);
    template <class T>
    std::vector<T> ParseToResourceJson(std::string_view path);
    template <class T>
    std::vector<T> ParseToJsonData(std::string_view json);
    template <class T>
    std::vector<T> ParseToBundleData(EnumValue bundle, std::string_view path, std::string_view extension);
    template <class T>
    void ParseToData(std::string_view text, std::vector<T>& list);

private:
    engine::GameObject* TouchedObject() const;

    Action m_ResumeCallback;
    engine::Subscription m_FocusSubscription;
    ActionOf<int, int> m_Vibrate;
};
