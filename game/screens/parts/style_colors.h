#pragma once
// The interface style's text colours (docs/style.md), shared by every screen group's templates.
#include "engine/gfx/color.h"

namespace parts {

inline const engine::gfx::Color kINK{0.169f, 0.176f, 0.259f, 1};       // #2B2D42: text on light surfaces
inline const engine::gfx::Color kINK_SOFT{0.353f, 0.337f, 0.439f, 1};  // #5A5670: secondary text on them
inline const engine::gfx::Color kWHITE{1, 1, 1, 1};                    // text on dark surfaces and buttons

}  // namespace parts
