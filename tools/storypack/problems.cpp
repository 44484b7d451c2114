/*
 * Collects problems behind one mutex, so several threads can add to the same list, and turns each
 * into a printable line.
 */
#include "tools/storypack/problems.h"

#include <algorithm>

namespace storypack {

// For example "a.csv: row 12: bad value", or "a.csv: bad value" without a place.
std::string Problem::line() const {
    std::string out = m_File;
    if (!m_Place.empty())
        out += ": " + m_Place;
    return out + ": " + m_What;
}

void Problems::add(std::string file, std::string place, std::string what) {
    std::lock_guard lock(m_Mutex);
    m_List.push_back({std::move(file), std::move(place), std::move(what)});
}

bool Problems::empty() const {
    std::lock_guard lock(m_Mutex);
    return m_List.empty();
}

std::size_t Problems::size() const {
    std::lock_guard lock(m_Mutex);
    return m_List.size();
}

// Sorts a copy; the stable sort keeps one file's problems in the order they were added.
std::vector<Problem> Problems::sorted() const {
    std::lock_guard lock(m_Mutex);
    std::vector<Problem> out = m_List;
    std::stable_sort(out.begin(), out.end(),
                     [](const Problem& a, const Problem& b) { return a.m_File < b.m_File; });
    return out;
}

}  // namespace storypack
