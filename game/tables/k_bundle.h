#pragma once
// Content bundles by kind (defined with the frame, because the story reads them too).
#include "game/frame/k_bundle.h"
