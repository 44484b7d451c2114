/*
 * Drives the stops as a state machine that update advances frame by frame. A stop passes through
 * Settle, Ready, Act, Check, Shot, Leave and Left, and Book records its outcome and begins the
 * next one. A stop that fails before Leave is booked without running its m_Leave, so the next stop
 * starts from whatever screen is up. The event listener keeps the counts in m_Context that the
 * stops' steps read.
 */
#include "app/tour/tour_runner.h"

#include "game/services/event_log.h"

void TourRunner::onStart() {
    // Stops are numbered from 1 in the screenshots, while m_Index counts from 0. The runner's
    // m_Shoot is looked up at the call, so it may be set after onStart.
    m_Context.m_Shoot = [this](const std::string& screen) {
        if (m_Shoot)
            m_Shoot(static_cast<int>(m_Index) + 1, screen);
    };
    m_RowListener = EventLog::Instance().AddListener([this](const GameEvent& event) {
        if (event.m_Kind == "row")
            ++m_Context.m_Rows;
        else if (event.m_Kind == "item-shown")
            ++m_Context.m_ItemsShown;
        else if (event.m_Kind == "mail-obtained")
            m_Context.m_ItemsGranted += static_cast<int>(event.Int("items"));
    });
}

void TourRunner::onDestroy() {
    // The listener captures this and must not outlive the component; 0 stands for none registered.
    if (m_RowListener)
        EventLog::Instance().RemoveListener(m_RowListener);
    m_RowListener = 0;
}

void TourRunner::Enter(kPHASE phase) {
    m_Phase = phase;
    // Phases share one frame counter, so it restarts with each change of phase.
    m_Frames = 0;
}

void TourRunner::Begin(std::size_t index) {
    m_Index = index;
    m_Detail.clear();
    // Reached past the last stop, or at once when m_Stops is empty. The phase is already Finished
    // when m_OnDone runs.
    if (m_Index >= m_Stops.size()) {
        Enter(kPHASE::Finished);
        const bool succeeded = m_Book.Finish();
        if (m_OnDone)
            m_OnDone(succeeded);
        return;
    }
    Enter(kPHASE::Settle);
}

void TourRunner::Book(kTOUR_RESULT result, const std::string& detail) {
    const TourStop& stop = m_Stops[m_Index];
    m_Book.Record(stop.m_Screen, stop.m_Action, result, detail);
    // m_Index and m_Phase belong to the next stop from here on, so callers in update return right
    // after booking.
    Begin(m_Index + 1);
}

bool TourRunner::Wait(const TourStop::Step& step, const char* what, kPHASE next) {
    std::string detail;
    // An empty step holds at once. False means either still waiting or already booked as failed,
    // so a caller may only act on true.
    if (!step || step(m_Context, detail)) {
        if (!detail.empty())
            m_Detail = detail;
        Enter(next);
        return true;
    }
    // The step is tried once a frame; the 900th try that does not hold fails the stop, with the
    // step's last detail as the reason.
    if (++m_Frames >= kSTEP_FRAMES) {
        Book(kTOUR_RESULT::Failed, std::string(what) + (detail.empty() ? "" : ": " + detail));
        return false;
    }
    return false;
}

void TourRunner::update() {
    ++m_Context.m_Frame;
    switch (m_Phase) {
        case kPHASE::Waiting:
            if (m_StartWhen && !m_StartWhen()) {
                m_Calm = 0;
                return;
            }
            // The game is the tour's from the first frame the start holds (the bot stops pressing then).
            if (m_Calm++ == 0 && m_OnStart && !m_Started) {
                m_Started = true;
                m_OnStart();
            }
            if (m_Calm < kSETTLE_FRAMES)
                return;
            Begin(0);
            return;
        case kPHASE::Settle: {
            const TourStop& stop = m_Stops[m_Index];
            for (const std::string& path : stop.m_Templates) {
                // Without m_HasTemplate, a stop that lists templates counts as not built.
                if (!m_HasTemplate || !m_HasTemplate(path)) {
                    Book(kTOUR_RESULT::NotBuilt, "no template " + path);
                    return;
                }
            }
            if (++m_Frames >= kSETTLE_FRAMES)
                Enter(kPHASE::Ready);
            return;
        }
        case kPHASE::Ready: {
            const TourStop& stop = m_Stops[m_Index];
            if (stop.m_Offered) {
                std::string detail;
                // Asked again on each frame spent in Ready, so a stop can still turn out not
                // offered while it waits for its screen.
                if (!stop.m_Offered(m_Context, detail)) {
                    Book(kTOUR_RESULT::NotOffered, detail);
                    return;
                }
            }
            Wait(stop.m_Ready, "the screen was not reached", kPHASE::Act);
            return;
        }
        case kPHASE::Act: {
            std::string detail;
            // Runs once per stop, without retries. Unlike the other steps m_Act is required:
            // calling an empty std::function throws.
            if (!m_Stops[m_Index].m_Act(m_Context, detail)) {
                Book(kTOUR_RESULT::Failed,
                     "the action could not be taken" + (detail.empty() ? "" : ": " + detail));
                return;
            }
            Enter(kPHASE::Check);
            return;
        }
        case kPHASE::Check:
            Wait(m_Stops[m_Index].m_Check, "the action showed no result", kPHASE::Shot);
            return;
        case kPHASE::Shot: {
            // 0 is a real value, not the default: it takes the shot on the first frame of this
            // phase.
            const int wait = m_Stops[m_Index].m_ShotFrames < 0 ? kSHOT_FRAMES : m_Stops[m_Index].m_ShotFrames;
            if (++m_Frames < wait)
                return;
            if (m_Shoot)
                m_Shoot(static_cast<int>(m_Index) + 1, m_Stops[m_Index].m_Screen);
            Enter(kPHASE::Leave);
            return;
        }
        case kPHASE::Leave: {
            const TourStop& stop = m_Stops[m_Index];
            std::string detail;
            if (stop.m_Leave && !stop.m_Leave(m_Context, detail)) {
                Book(kTOUR_RESULT::Failed,
                     "could not leave the screen" + (detail.empty() ? "" : ": " + detail));
                return;
            }
            Enter(kPHASE::Left);
            return;
        }
        case kPHASE::Left: {
            // Copied first because Wait overwrites m_Detail when the leaving step reports
            // something, and the book should keep what the check saw.
            const std::string seen = m_Detail;
            if (Wait(m_Stops[m_Index].m_Left, "the screen did not close", kPHASE::Left))
                Book(kTOUR_RESULT::Ok, seen);
            return;
        }
        case kPHASE::Finished:
            return;
    }
}
