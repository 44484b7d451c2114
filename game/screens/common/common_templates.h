#pragma once
// Registers the templates of the shared popups and overlays under their resource paths, and adds the pool of
// the item-change marker (UIAssetDirection) to the pools boot creates at every start.
void RegisterCommonTemplates();
