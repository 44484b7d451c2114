#pragma once
// The parameters of a play event: names to values written as text (numbers too), in the order they were
// set; setting a name again replaces its value in place.
#include <string>

#include "engine/core/ordered_map.h"

using EventParams = engine::OrderedMap<std::string, std::string>;
