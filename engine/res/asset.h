#pragma once
// Loaded assets (textures, clips, ...) derive from Asset and are shared through AssetRef handles.
// A handle keeps its asset alive; caches keep only what unloadUnused() may drop.
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class Asset {
public:
    explicit Asset(std::string name = {});
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The file stem for loaded assets; empty for assets made at run time.
    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    virtual size_t memoryBytes() const { return 0; }

    // Assets alive in the process (for tests and diagnostics).
    static size_t liveCount();

private:
    std::string m_Name;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace engine
