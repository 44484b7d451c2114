// Error lines of a run become log-error events; a strict run ends at the first one and names it.
#include <gtest/gtest.h>

#include <thread>

#include "app/error_line_watch.h"
#include "engine/core/log.h"
#include "game/services/event_log.h"

namespace {

// Collects the text of log-error events for as long as it lives. The listener captures this, so
// the object must stay at one address, and it unregisters itself before its list goes away.
struct Recorded {
    Recorded() {
        m_Id = EventLog::Instance().AddListener([this](const GameEvent& e) {
            if (e.m_Kind == "log-error")
                m_Errors.push_back(e.Text("text"));
        });
    }
    ~Recorded() { EventLog::Instance().RemoveListener(m_Id); }
    int m_Id = 0;
    std::vector<std::string> m_Errors;
};

TEST(ErrorLineWatch, EveryErrorLineIsAnEventAndOnlyAStrictRunEndsAtTheFirst) {
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        // Built anew in each pass, so the strict pass does not see the lenient pass's events.
        Recorded events;
        ErrorLineWatch watch(strict);
        engine::logInfo("a plain line");
        engine::logWarning("a warning");
        EXPECT_TRUE(watch.Poll()) << "lines below the error level count for nothing";
        EXPECT_TRUE(events.m_Errors.empty());

        engine::logError("Unknown template: 'UI/Nowhere'");
        // The join finishes the second line before Poll runs, which fixes the order of the two
        // lines and so which one FirstError names.
        std::thread([] { engine::logError("a line from another thread"); }).join();
        EXPECT_EQ(watch.Poll(), !strict);
        EXPECT_EQ(events.m_Errors,
                  (std::vector<std::string>{"Unknown template: 'UI/Nowhere'", "a line from another thread"}));
        EXPECT_EQ(watch.FirstError(), "Unknown template: 'UI/Nowhere'");
        EXPECT_EQ(watch.Errors(), 2);
        EXPECT_EQ(watch.Failed(), strict);
        EXPECT_EQ(watch.Poll(), !strict) << "nothing new: the same answer, no repeated events";
        EXPECT_EQ(events.m_Errors.size(), 2u);
    }
}

TEST(ErrorLineWatch, LinesLoggedBeforeTheFirstPollAreNotLost) {
    Recorded events;
    ErrorLineWatch watch(true);
    // The watch exists but has not been polled, so it must hold this line until the first Poll
    // turns it into an event.
    engine::logError("while starting");
    EXPECT_FALSE(watch.Poll());
    EXPECT_EQ(events.m_Errors, std::vector<std::string>{"while starting"});
}

}  // namespace
