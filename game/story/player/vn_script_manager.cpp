// The player is a template; this unit checks that its header stands on its own.
#include "game/story/player/vn_script_manager.h"
