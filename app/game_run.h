#pragma once
// One run of storygame with its options; returns the exit code.
#include "app/options.h"

int RunGame(const GameOptions& options);
