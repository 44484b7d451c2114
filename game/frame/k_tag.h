#pragma once
// Scene tags looked up by name: the value's name is the tag text.
#include "engine/core/enum_names.h"

enum class kTAG {
    UIRoot = 0,
    MainCamera = 1,
    AudioSourceForBGM = 2,
    AudioSourceForEffect = 3,
    AudioSourceForStoryEffect = 4,
    Initialization = 5,
};
STORY_ENUM_NAMES(kTAG, UIRoot, MainCamera, AudioSourceForBGM, AudioSourceForEffect, AudioSourceForStoryEffect,
                 Initialization)
