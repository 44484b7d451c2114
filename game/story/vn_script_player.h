#pragma once
// What the stage layers ask of the playing script player, without knowing its concrete type: the current row,
// whether the line is being typed, the text of a row, auto-play, skip and giving up. The live player
// registers itself here.
#include <string>

#include "game/story/vn_story_data.h"

class VNScriptPlayer {
public:
    // The live player, or nullptr.
    static VNScriptPlayer* Current() { return s_Current; }

    virtual int GetCurrentIndex() const = 0;
    virtual bool GetIsScriptDirection() const = 0;
    virtual std::string GetText(int index) = 0;
    virtual kAUTO GetAuto() const = 0;
    virtual void SetAuto(kAUTO value) = 0;
    virtual void Skip() = 0;
    // Leaves the episode at the player's request.
    virtual void GiveUp() = 0;

protected:
    VNScriptPlayer() { s_Current = this; }
    ~VNScriptPlayer() {
        if (s_Current == this)
            s_Current = nullptr;
    }

private:
    static inline VNScriptPlayer* s_Current = nullptr;
};
