#pragma once
// Registers the lobby's templates (lobby, navigation bar, lobby character, top bar, name input) under their
// resource paths.
void RegisterLobbyTemplates();
