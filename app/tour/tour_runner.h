#pragma once
// Walks the tour's stops one after another, frame by frame: waits until the game is calm at the stop, takes
// its action, waits for the result, takes a screenshot, leaves, and books the outcome.
#include <functional>
#include <string>
#include <vector>

#include "app/tour/tour_book.h"
#include "app/tour/tour_stop.h"
#include "engine/core/component.h"

class TourRunner : public engine::Component {
    ENGINE_COMPONENT(TourRunner, engine::Component)
public:
    // Frames the game stays calm before a stop's action, and before its screenshot.
    static constexpr int kSETTLE_FRAMES = 45;
    static constexpr int kSHOT_FRAMES = 30;
    // Frames a step may wait for the game before the stop fails.
    static constexpr int kSTEP_FRAMES = 900;

    std::vector<TourStop> m_Stops;
    // Whether a template is in this build (the game's registry; tests give their own).
    std::function<bool(const std::string&)> m_HasTemplate;
    // The tour starts once this has held for kSETTLE_FRAMES frames in a row; `m_OnStart` runs the first
    // time it holds.
    std::function<bool()> m_StartWhen;
    std::function<void()> m_OnStart;
    // Takes a screenshot labelled with the stop (may be empty).
    std::function<void(int number, const std::string& screen)> m_Shoot;
    // Runs once when the last stop is booked, with whether the tour succeeded.
    std::function<void(bool succeeded)> m_OnDone;

    TourContext m_Context;

    void onDestroy() override;
    const TourBook& Book() const { return m_Book; }
    bool Done() const { return m_Book.Finished(); }

protected:
    void onStart() override;
    void update() override;

private:
    enum class kPHASE { Waiting, Settle, Ready, Act, Check, Shot, Leave, Left, Finished };

    void Begin(std::size_t index);
    void Book(kTOUR_RESULT result, const std::string& detail);
    // Runs a step until it holds; fails the stop when it has waited too long.
    bool Wait(const TourStop::Step& step, const char* what, kPHASE next);
    void Enter(kPHASE phase);

    TourBook m_Book;
    kPHASE m_Phase = kPHASE::Waiting;
    std::size_t m_Index = 0;
    int m_Frames = 0;
    int m_Calm = 0;
    bool m_Started = false;
    std::string m_Detail;
    int m_RowListener = 0;
};
