#pragma once
// The rows of one episode by INDEX, with what a skip asks of each row packed into a few bytes: a skip walks
// these entries in INDEX order instead of the rows themselves, so passing over a row reads 16 bytes, not the
// row's texts and lists. Built once per loaded script; the first row in list order wins an INDEX used twice.
#include <cstdint>
#include <vector>

#include "game/story/vn_story_data.h"

class VNRowIndex {
public:
    struct Entry {
        enum : std::uint8_t {
            kOPENS_CHOICE = 1 << 0,    // SELECT.GROUP_CODE is set
            kNEEDS_PLAYER = 1 << 1,    // an inference or a reward that is not empty
            kHAS_BGM = 1 << 2,         // SOUND.BGM is not empty
            kHAS_SFX = 1 << 3,         // SOUND.SFX is not empty
            kHAS_BACKGROUND = 1 << 4,  // BG.IMAGE_NAME is not empty
        };
        int m_Index = 0;               // the row's INDEX
        std::uint32_t m_Position = 0;  // the row's place in the list
        int m_Branch = 0;              // SCRIPT.SELECT_TYPE
        std::uint8_t m_Escape = 0;     // ESCAPE (kESCAPE's values fit a byte)
        std::uint8_t m_Flags = 0;

        bool Has(std::uint8_t flag) const { return (m_Flags & flag) != 0; }
        VNStoryData::kESCAPE Escape() const { return static_cast<VNStoryData::kESCAPE>(m_Escape); }
    };

    void Build(const std::vector<VNStoryData>& rows);
    void Clear() {
        m_Entries.clear();
        m_LargestIndex = 0;
    }

    // The entry of the row with this INDEX, or nothing.
    const Entry* Find(int index) const;
    // The entry after `entry` when it holds the next INDEX (entry's INDEX + 1); nothing at a gap or the end.
    const Entry* Next(const Entry* entry) const {
        const Entry* next = entry + 1;
        return next != m_Entries.data() + m_Entries.size() && next->m_Index == entry->m_Index + 1 ? next
                                                                                                  : nullptr;
    }
    int LargestIndex() const { return m_LargestIndex; }

private:
    std::vector<Entry> m_Entries;  // sorted by INDEX, one per INDEX
    int m_LargestIndex = 0;
};
