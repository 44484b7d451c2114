#pragma once
// The missions panel's templates. The game calls Install once at start-up.

namespace MissionScreens {

void Install();

}  // namespace MissionScreens
