#pragma once
// A plain object made on first use that lives for the rest of the process.
template <class T>
class SingletonObject {
public:
    static T* Instance() {
        static T instance;
        return &instance;
    }

protected:
    SingletonObject() = default;
};
