#pragma once
// The story's characters by code, shared by the tables, the story and the stage: 1 is the player, 0 a line
// without a speaker.
#include "engine/core/enum_names.h"

enum class kCHARACTER { None = 0, Player = 1, Char2 = 2, Char3 = 3, Char4 = 4, Char5 = 5, Char6 = 6 };
STORY_ENUM_NAMES(kCHARACTER, None, Player, Char2, Char3, Char4, Char5, Char6)
