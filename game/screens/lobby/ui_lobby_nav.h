#pragma once
// The lobby's bottom navigation bar and the panel state: which of the five panels the strip shows.
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/gfx/color.h"
#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Sprite;
class Label;
}  // namespace engine::ui

// One bar button: sprite and label in a selected and a deselected colour, a selection marker, and optional
// lock and "new" images.
class LobbyNavButton : public SObject {
    ENGINE_COMPONENT(LobbyNavButton, SObject)
public:
    engine::ui::Sprite* m_Sprite = nullptr;
    engine::ui::Label* m_Label = nullptr;
    engine::gfx::Color m_SpriteSelectColor{1, 1, 1, 1}, m_SpriteDeselectColor{0.6f, 0.6f, 0.65f, 1};
    engine::gfx::Color m_LabelSelectColor{1, 1, 1, 1}, m_LabelDeselectColor{0.6f, 0.6f, 0.65f, 1};
    engine::GameObject* m_Selected = nullptr;
    engine::GameObject* m_Lock = nullptr;
    engine::GameObject* m_New = nullptr;

    void SetSelect(bool isSelect);
    void SetLock(bool isLock);
    void SetNew(bool isNew);
    bool IsSelected() const { return m_IsSelected; }
    void DisposeObject() override {}

private:
    bool m_IsSelected = false;
};

class UILobbyNav : public SLayer {
    ENGINE_COMPONENT(UILobbyNav, SLayer)
public:
    enum class kSTATE { Patrol = 0, Wardrobe = 1, Lobby = 2, Room = 3, Diary = 4 };
    STORY_ENUM_NAMES_IN_CLASS(kSTATE, Patrol, Wardrobe, Lobby, Room, Diary)
    enum class kNOTIFY {
        CheckLobby = 0,
        CheckWardrobe = 1,
        CheckRoom = 2,
        ShowPatrol = 3,
        ShowWardrobe = 4,
        ShowLobby = 5,
        ShowRoom = 6,
        ShowDiary = 7,
        UpdateLock = 8,
        ResetMove = 9
    };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, CheckLobby, CheckWardrobe, CheckRoom, ShowPatrol, ShowWardrobe,
                              ShowLobby, ShowRoom, ShowDiary, UpdateLock, ResetMove)
    // What a swipe does from a state.
    enum class kSWIPE { None, Patrol, Wardrobe, Lobby, Room, Diary, Locked };

    static constexpr float kTWEEN_DURATION = 0.25f;
    static constexpr float kRESET_DURATION = 0.1f;
    static constexpr float kONE_FRAME = 1.0f / 60.0f;
    static constexpr int PROLOGUE_IDX = 100;

    // The strip's x for a state.
    static float StripX(kSTATE state);
    // The table of swipes: finger moving right (dx > 0) or left, from a state, with the prologue cleared
    // or not.
    static kSWIPE SwipeOf(kSTATE state, float dx, bool isPrologueCleared);

    std::vector<LobbyNavButton*> lobbyButtons;  // in state order

    kSTATE STATE() const { return m_State; }
    void Initialization() override;
    void Notify(EnumValue value) override;
    bool CheckResult(EnumValue value) override;
    void DisposeObject() override;

    void OnTouchPatrol();
    void OnTouchWardrove();
    void OnTouchLobby();
    void OnTouchRoom();
    void OnTouchDiary();

    void Move(kSTATE state);
    void ResetMove();
    void UpdateButtons();
    // True while the toolkit's press is being cancelled.
    bool IsCancelling() const { return m_IsCancelling; }
    // The swipe of the lobby: navigates (or shows the locked toast), then the confirm sound.
    void Swipe(float dx);

protected:
    void update() override;

private:
    bool IsPrologueCleared() const;
    void ShowLockedToast();
    void UpdateNewMark();
    static void BlockTouches(float seconds);

    void CancelPress();

    kSTATE m_State = kSTATE::Lobby;
    float elapseTime = 0;
    bool m_IsCancelling = false;
};
