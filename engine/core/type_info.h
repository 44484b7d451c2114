#pragma once
// Run-time class identity for components: one TypeInfo per class with a link to its parent class.
// Exact identity compares TypeInfo addresses; is-a walks the parent chain. No RTTI needed.

namespace engine {

struct TypeInfo {
    const char* m_Name;
    const TypeInfo* m_Parent;

    bool isA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->m_Parent) {
            if (t == &other)
                return true;
        }
        return false;
    }
};

}  // namespace engine

// Put first in the class body of every component class: ENGINE_COMPONENT(MyClass, engine::Component).
// The name is what type-name lookups see; pass a qualified name where the short one is ambiguous.
#define ENGINE_COMPONENT_NAMED(Class, Parent, Name)                         \
public:                                                                     \
    static const ::engine::TypeInfo& staticType() {                         \
        static const ::engine::TypeInfo kINFO{Name, &Parent::staticType()}; \
        return kINFO;                                                       \
    }                                                                       \
    const ::engine::TypeInfo& type() const override {                       \
        return staticType();                                                \
    }                                                                       \
                                                                            \
private:

#define ENGINE_COMPONENT(Class, Parent) ENGINE_COMPONENT_NAMED(Class, Parent, #Class)
