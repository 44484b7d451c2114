/*
 * Builds the warning that Weak::lock() logs when its target has been destroyed.
 */
#include "engine/core/object.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void logDestroyedUse(std::string_view what, std::string_view name) {
    std::string line = "Ignored ";
    line += what;
    line += " on destroyed object '";
    line += name;
    line += "'";
    logWarning(line);
}

}  // namespace engine
