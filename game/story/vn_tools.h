#pragma once
// Where story content comes from: downloaded bundles, or the application's built-in resources (the local
// prologue). One process-wide setting.
#include "engine/core/enum_names.h"

class VNTools {
public:
    enum class kRESOURCE_PATH { AseetBundle = 0, ResourcesFolder = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kRESOURCE_PATH, AseetBundle, ResourcesFolder)

    static inline kRESOURCE_PATH ResourcePath = kRESOURCE_PATH::AseetBundle;

    static void Initialization() { ResourcePath = kRESOURCE_PATH::AseetBundle; }
    static bool IsBundle() { return ResourcePath == kRESOURCE_PATH::AseetBundle; }
};
