#pragma once
// Connects the story stage and the script reader to the game's texts, user record, content bundles and
// sound. Install once at start-up, after the bundle source of ResourceManager is set (any order works: the
// hooks look everything up when they are used).
namespace StoryStageHooks {

void Install();
// Back to the stage's quiet defaults (pictures missing, Korean, no names, no sound, no script reader).
void Uninstall();

// Lets content bundles load textures (".png") and atlases (".asset", with the texture entry beside it).
// Does nothing for a type that already has a loader.
void RegisterPictureAssetLoaders();

}  // namespace StoryStageHooks
