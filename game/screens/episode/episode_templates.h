#pragma once
// Registers the templates of the episode list, its progress bar, the date screen and the popups of this
// group, and installs the lobby's way into the episode list.
void RegisterEpisodeTemplates();
