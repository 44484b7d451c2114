/*
 * Keeps purchase times and identifiers per product, fed from JSON shaped as product, then time,
 * then identifier. Replace and Merge share addEntries and differ in whether old entries stay and
 * whether known identifiers are skipped. Find and Count look a product up by the decimal text of
 * its index.
 */
#include "game/user/purchase_history.h"

#include "engine/core/log.h"
#include "engine/json/json.h"

using engine::json::Value;

namespace {

void addEntries(engine::OrderedMap<std::string, std::vector<PurchaseEntry>>& entries, const Value& node,
                bool skipKnownIds) {
    if (!node.is_object()) {
        if (!node.is_null())
            engine::logWarning("Ignored PURCHASE: not an object");
        return;
    }
    for (const auto& [product, times] : node.items()) {
        if (!engine::json::keyToInt32(product) || !times.is_object())
            continue;
        // The list is created before its times are read, so a product without a valid time is
        // present with a count of 0.
        auto& list = entries[product];
        for (const auto& [timeKey, id] : times.items()) {
            auto dt = engine::json::keyToInt64(timeKey);
            if (!dt)
                continue;
            std::string text = id.is_string() ? id.get<std::string>() : std::string();
            // An entry without an identifier cannot be recognised, so merging it twice records it
            // twice.
            if (skipKnownIds && !text.empty()) {
                bool known = false;
                for (const auto& entry : list)
                    known = known || entry.ID == text;
                if (known)
                    continue;
            }
            list.push_back({*dt, text});
        }
    }
}

}  // namespace

void PurchaseHistory::Replace(const Value& node) {
    // Cleared before the node is checked: a null or malformed node leaves an empty history.
    m_Entries.clear();
    addEntries(m_Entries, node, false);
}

void PurchaseHistory::Merge(const Value& node) {
    addEntries(m_Entries, node, true);
}

const std::vector<PurchaseEntry>* PurchaseHistory::Find(int shopIndex) const {
    return m_Entries.find(std::to_string(shopIndex));
}

int PurchaseHistory::Count(int shopIndex) const {
    const auto* list = Find(shopIndex);
    return list ? static_cast<int>(list->size()) : 0;
}

// The order of products does not matter, but the order within a product's list does.
bool PurchaseHistory::operator==(const PurchaseHistory& other) const {
    if (m_Entries.size() != other.m_Entries.size())
        return false;
    for (const auto& [key, list] : m_Entries) {
        const auto* theirs = other.m_Entries.find(key);
        if (!theirs || *theirs != list)
            return false;
    }
    return true;
}
