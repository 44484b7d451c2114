/*
 * Checks what an event does when handlers change its subscriber list during a raise. A raise calls
 * the handlers that were subscribed when it began, and changes made meanwhile count from the next
 * raise, a nested one included.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"

using namespace engine;

namespace {

TEST(EventTest, ChangesDuringARaiseApplyToTheNextRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; it is filled in before
    // the first raise.
    Subscription second;
    Subscription added;
    event.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 1) {
            event.unsubscribe(second);  // still called in this raise
            added = event.subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });
        }
    });
    second = event.subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added 2"}));
}

TEST(EventTest, HandlerUnsubscribingItselfAndRaisingAgainIsSafe) {
    Event<> event;
    int count = 0;
    Subscription self;
    self = event.subscribe([&] {
        ++count;
        // Must come before the nested raise, which would otherwise call this handler again without
        // end.
        event.unsubscribe(self);
        event.raise();  // nested raise sees the list without this handler
    });
    event.raise();
    event.raise();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(event.size(), 0u);
}

TEST(EventTest, ClearDropsAllSubscribers) {
    Event<> event;
    int count = 0;
    event.subscribe([&] { ++count; });
    event.subscribe([&] { ++count; });
    event.clear();
    event.raise();
    // A Subscription that was never assigned is accepted by unsubscribe, even on an emptied event.
    Subscription none;
    event.unsubscribe(none);
    EXPECT_EQ(count, 0);
}

}  // namespace
