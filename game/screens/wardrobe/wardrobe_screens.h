#pragma once
// The wardrobe's templates. The game calls Install once at start-up.
namespace WardrobeScreens {

void Install();

}  // namespace WardrobeScreens
