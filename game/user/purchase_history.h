#pragma once
// The player's purchases with the game's currencies: per shop row (decimal index), the purchase times and
// their identifiers, in the order the server listed them.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"

struct PurchaseEntry {
    std::int64_t DT = 0;
    std::string ID;
    bool operator==(const PurchaseEntry&) const = default;
};

class PurchaseHistory {
public:
    // The "PURCHASE" member of a full record: replaces everything.
    void Replace(const nlohmann::ordered_json& node);
    // The "PURCHASE" member of an answer: adds entries, skipping one whose non-empty identifier is already
    // recorded for that product.
    void Merge(const nlohmann::ordered_json& node);
    void Clear() { m_Entries = {}; }

    const std::vector<PurchaseEntry>* Find(int shopIndex) const;
    int Count(int shopIndex) const;
    const engine::OrderedMap<std::string, std::vector<PurchaseEntry>>& Entries() const { return m_Entries; }
    bool operator==(const PurchaseHistory& other) const;

private:
    engine::OrderedMap<std::string, std::vector<PurchaseEntry>> m_Entries;
};
