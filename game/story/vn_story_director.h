#pragma once
// What the stage layers ask of the story director without knowing it: the episode being played, whether it
// is a replay, recording a taken option, following an option, finishing the row's presentation, moving on
// and ending the episode. The live director registers itself here.
#include <string>

#include "game/story/vn_story_data.h"

class VNStoryDirector {
public:
    // The live director, or nullptr.
    static VNStoryDirector* Current() { return s_Current; }

    virtual bool IsReplay() const = 0;
    virtual void AddSelectIndex(int index) = 0;
    // INDEX and DIRECTION_FILE of the episode being played; 0 and "" outside an episode.
    virtual int CurrentDirectionIndex() const = 0;
    virtual std::string CurrentDirectionFile() const = 0;
    // Follows an option: nextIndex is the option's BUTTON_INDEX + 1.
    virtual bool MoveToSelect(int currentIndex, int nextIndex) = 0;
    virtual bool IsEnableDirection() = 0;
    virtual void StoryFinishDirection() = 0;
    // Moves to the row after the current one; false when there is none.
    virtual bool MoveToNextRow() = 0;
    virtual void FinishEpisode(VNStoryData::kESCAPE escapeType, bool giveUp) = 0;
    virtual bool IsAuto() const = 0;

protected:
    VNStoryDirector() { s_Current = this; }
    ~VNStoryDirector() {
        if (s_Current == this)
            s_Current = nullptr;
    }

private:
    static inline VNStoryDirector* s_Current = nullptr;
};
