#pragma once
// Base of everything the scene owns (objects and components), and weak handles to them.
// A Weak<T> never dangles: once its target is destroyed it reads as empty.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Object;

// Shared between an object and every weak handle to it; outlives the object.
struct ObjectLife {
    Object* m_Object = nullptr;
    std::string m_LastName;  // for log lines about a target that is gone
};

class Object {
public:
    Object() : m_Life(std::make_shared<ObjectLife>()) { m_Life->m_Object = this; }
    // Derived destructors call markDestroyed() first, while describe() still works.
    virtual ~Object() { m_Life->m_Object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& life() const { return m_Life; }
    virtual std::string describe() const = 0;

protected:
    void markDestroyed() {
        if (m_Life->m_Object) {
            m_Life->m_LastName = describe();
            m_Life->m_Object = nullptr;
        }
    }

private:
    std::shared_ptr<ObjectLife> m_Life;
};

// Logs one warning saying that `what` was used after its target `name` was destroyed.
void logDestroyedUse(std::string_view what, std::string_view name);

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) : m_Life(target ? target->life() : nullptr), m_Target(target) {}

    // The target, or nullptr once it is destroyed (or when the handle was never set).
    T* get() const { return (m_Life && m_Life->m_Object) ? m_Target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() {
        m_Life.reset();
        m_Target = nullptr;
    }

    // Like get(), but a handle whose target was destroyed writes a warning naming the target and `what`.
    T* lock(std::string_view what) const {
        if (T* t = get())
            return t;
        if (m_Life)
            logDestroyedUse(what, m_Life->m_LastName);
        return nullptr;
    }

    friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<ObjectLife> m_Life;
    T* m_Target = nullptr;
};

// Wraps a callback so that it does nothing (and logs once per call) after `owner` is destroyed.
// The callback receives the owner first: guard(this, [](Me& me, int x) {...}).
template <class T, class F>
auto guard(T* owner, F callback) {
    return [weak = Weak<T>(owner), callback = std::move(callback)](auto&&... args) mutable {
        if (T* target = weak.lock("callback"))
            callback(*target, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
