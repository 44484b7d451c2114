#pragma once
// Character codes (defined with the frame, because the story reads them too).
#include "game/frame/k_character.h"
