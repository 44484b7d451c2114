#include "game/screens/diary/diary_links.h"

#include "game/story/director/story_manager.h"

DiaryLinks& DiaryLinks::Get() {
    static DiaryLinks links = [] {
        DiaryLinks fresh;
        fresh.Reset();
        return fresh;
    }();
    return links;
}

void DiaryLinks::Reset() {
    m_EnterReplay = [](int index, Action success) {
        if (StoryManager* director = StoryManager::Instance())
            director->EnterReplay(index, std::move(success));
    };
    m_EnterEnding = [](Action success, const DirectionData* data) {
        if (StoryManager* director = StoryManager::Instance())
            director->EnterEnding(std::move(success), data);
    };
    m_EnterReplayHiddenEnding = [](Action success) {
        StoryManager* director = StoryManager::Instance();
        return director && director->EnterReplayHiddenEnding(std::move(success));
    };
    m_ShowStonePopup = nullptr;
}
