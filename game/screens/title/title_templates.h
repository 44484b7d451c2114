#pragma once
// Registers the templates of the start screens under their resource paths.
void RegisterTitleTemplates();
