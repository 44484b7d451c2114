#include "game/story/player/vn_row_index.h"

#include <algorithm>

void VNRowIndex::Build(const std::vector<VNStoryData>& rows) {
    m_Entries.clear();
    m_Entries.reserve(rows.size());
    m_LargestIndex = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const VNStoryData& row = rows[i];
        Entry entry;
        entry.m_Index = row.INDEX;
        entry.m_Position = static_cast<std::uint32_t>(i);
        entry.m_Branch = row.SCRIPT.SELECT_TYPE;
        entry.m_Escape = static_cast<std::uint8_t>(row.ESCAPE);
        if (row.SELECT.GROUP_CODE != 0)
            entry.m_Flags |= Entry::kOPENS_CHOICE;
        if (row.INFERENCE.GROUP_CODE != 0 || !row.REWARD.IsEmpty())
            entry.m_Flags |= Entry::kNEEDS_PLAYER;
        if (!row.SOUND.BGM.empty())
            entry.m_Flags |= Entry::kHAS_BGM;
        if (!row.SOUND.SFX.empty())
            entry.m_Flags |= Entry::kHAS_SFX;
        if (!row.BG.IMAGE_NAME.empty())
            entry.m_Flags |= Entry::kHAS_BACKGROUND;
        m_Entries.push_back(entry);
        m_LargestIndex = std::max(m_LargestIndex, row.INDEX);
    }
    // Stable, so of the rows sharing an INDEX the first in list order comes first and is the one kept.
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const Entry& a, const Entry& b) { return a.m_Index < b.m_Index; });
    m_Entries.erase(std::unique(m_Entries.begin(), m_Entries.end(),
                                [](const Entry& a, const Entry& b) { return a.m_Index == b.m_Index; }),
                    m_Entries.end());
}

const VNRowIndex::Entry* VNRowIndex::Find(int index) const {
    // Scripts number their rows 1, 2, 3 ...: where no gap comes before the row, its entry is at its offset
    // from the first INDEX, found in constant time; past a gap the sorted entries are searched.
    if (!m_Entries.empty()) {
        const long long offset = static_cast<long long>(index) - m_Entries.front().m_Index;
        if (offset >= 0 && offset < static_cast<long long>(m_Entries.size()) &&
            m_Entries[static_cast<std::size_t>(offset)].m_Index == index)
            return &m_Entries[static_cast<std::size_t>(offset)];
    }
    auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), index,
                               [](const Entry& entry, int value) { return entry.m_Index < value; });
    return it != m_Entries.end() && it->m_Index == index ? &*it : nullptr;
}
