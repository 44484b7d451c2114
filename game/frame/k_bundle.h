#pragma once
// Content bundles by kind, shared by the tables, the story and the stage; a bundle is looked up by the
// value's name in lower case.
#include "engine/core/enum_names.h"

enum class kBUNDLE {
    Atlas = 0,
    BG = 1,
    Character = 2,
    Scripts = 3,
    LobbyCharacter = 4,
    Mission = 5,
    BGM = 6,
    TitleCharacter = 7,
    SFX = 8,
    Share = 9,
    Illust = 10,
};
STORY_ENUM_NAMES(kBUNDLE, Atlas, BG, Character, Scripts, LobbyCharacter, Mission, BGM, TitleCharacter, SFX,
                 Share, Illust)
