#pragma once
// The notice before a critical episode: a line said by the character of that branch, and one button. With a
// costume to change the button leads to the wardrobe; without, it confirms and the episode goes on.
// Until the character popup offers this notice, it is shown in the generic popup with the same line and
// button.
#include "game/frame/action.h"

struct CriticalNotice {
    static constexpr int kTEXT_GO_TO_WARDROBE = 1038;
    static constexpr int kTEXT_CONFIRM = 1039;

    // The line for the critical scene at `position` among the critical episodes (table order); 0 when the
    // position has no line.
    static int LineOf(int position, bool withClothes);
    // The position among the critical episodes of the one offered at `sceneNumber`; -1 when there is none.
    static int PositionOf(int sceneNumber);

    // Shows the notice; the wardrobe button closes the episode list and shows the lobby on its wardrobe.
    static void Show(int sceneNumber, bool withClothes, Action confirm);
    // Closes the episode list and its progress bar, shows the lobby and moves it to the wardrobe.
    static void GoToWardrobe();
};
