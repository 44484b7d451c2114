#pragma once
// The rooms' templates and the favor effect's, and the story's way to the favor effect of a choice reward.
// The game calls Install once at start-up.
namespace RoomScreens {

void Install();

}  // namespace RoomScreens
