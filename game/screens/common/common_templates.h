#pragma once
// Registers the templates of the shared popups and overlays under their resource paths.
void RegisterCommonTemplates();
