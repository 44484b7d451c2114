#pragma once
// Registers the bundle loader for pictures (PNG entries become textures named after their file stem).
// Idempotent.
void RegisterPictureLoaders();
