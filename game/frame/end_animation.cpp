/*
 * Runs the hook whose name matches exactly; the second name ends in one underscore, not two.
 */
#include "game/frame/end_animation.h"

bool EndAnimation::Invoke(std::string_view name) {
    if (name == "__END_ANIMATION__") {
        __END_ANIMATION__();
        return true;
    }
    if (name == "__END_ANIMATION_INACTIVE_") {
        __END_ANIMATION_INACTIVE_();
        return true;
    }
    return false;
}
