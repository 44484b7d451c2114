#pragma once
// The generated range table behind engine::unicodeCategory (see tools/gen_unicode_table.py).
#include <cstddef>

#include "engine/core/unicode.h"

namespace engine::unicode_detail {

struct CategoryRange {
    char32_t m_First;
    char32_t m_Last;
    UnicodeCategory m_Category;
};

// Sorted, non-overlapping; code points in no range are Other.
extern const CategoryRange kCATEGORY_RANGES[];
extern const std::size_t kCATEGORY_RANGE_COUNT;
extern const char* const kUNICODE_VERSION;

}  // namespace engine::unicode_detail
