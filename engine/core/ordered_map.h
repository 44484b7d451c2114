#pragma once
// A map that iterates in insertion order. Assigning to an existing key keeps its place; an erased key that is
// inserted again goes to the end. References to values stay valid until their key is erased.
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace engine {

namespace detail {
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};
template <class K>
using OrderedMapHash =
    std::conditional_t<std::is_same_v<K, std::string>, TransparentStringHash, std::hash<K>>;
}  // namespace detail

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<const K, V>;
    using iterator = typename std::list<Entry>::iterator;
    using const_iterator = typename std::list<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<std::pair<K, V>> entries) {
        for (auto& entry : entries)
            insertOrAssign(entry.first, entry.second);
    }
    OrderedMap(const OrderedMap& other) { *this = other; }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            clear();
            for (const auto& entry : other)
                insertOrAssign(entry.first, entry.second);
        }
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    void clear() {
        m_Index.clear();
        m_Entries.clear();
    }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

    template <class Q>
    bool contains(const Q& key) const {
        return m_Index.find(key) != m_Index.end();
    }

    // The value under `key`, or nullptr.
    template <class Q>
    V* find(const Q& key) {
        auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &found->second->second;
    }
    template <class Q>
    const V* find(const Q& key) const {
        auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &found->second->second;
    }

    // Adds `key` with a default value at the end when it is missing.
    V& operator[](const K& key) { return tryEmplace(key).first; }

    // Returns the value and whether it was added.
    template <class... Args>
    std::pair<V&, bool> tryEmplace(const K& key, Args&&... args) {
        auto found = m_Index.find(key);
        if (found != m_Index.end())
            return {found->second->second, false};
        m_Entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                               std::forward_as_tuple(std::forward<Args>(args)...));
        auto last = std::prev(m_Entries.end());
        m_Index.emplace(last->first, last);
        return {last->second, true};
    }

    // Replaces the value in place when the key exists, else appends.
    template <class T>
    V& insertOrAssign(const K& key, T&& value) {
        V& slot = tryEmplace(key).first;
        slot = std::forward<T>(value);
        return slot;
    }

    template <class Q>
    bool erase(const Q& key) {
        auto found = m_Index.find(key);
        if (found == m_Index.end())
            return false;
        auto entry = found->second;
        m_Index.erase(found);
        m_Entries.erase(entry);
        return true;
    }

    bool operator==(const OrderedMap& other) const {
        if (size() != other.size())
            return false;
        auto a = begin();
        for (auto b = other.begin(); b != other.end(); ++a, ++b) {
            if (!(a->first == b->first) || !(a->second == b->second))
                return false;
        }
        return true;
    }

private:
    std::list<Entry> m_Entries;
    std::unordered_map<K, iterator, detail::OrderedMapHash<K>, std::equal_to<>> m_Index;
};

}  // namespace engine
