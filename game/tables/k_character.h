#pragma once
// Character codes, shared by the tables and the story scripts. None (0) is a row without a speaker.
#include "engine/core/enum_names.h"

enum class kCHARACTER { None = 0, Player = 1, Char2 = 2, Char3 = 3, Char4 = 4, Char5 = 5, Char6 = 6 };
STORY_ENUM_NAMES(kCHARACTER, None, Player, Char2, Char3, Char4, Char5, Char6)
