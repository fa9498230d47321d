/*
 * Checks an event that calls its listeners in the order they were added, knows each by a handle,
 * and lets listeners add or remove others while it is being raised.
 */
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <vector>

using wd::Event;

TEST(Event, CallsListenersInOrderAndRemovesByHandle) {
    Event<int> e;
    std::vector<int> calls;
    auto a = e.add([&](int v) { calls.push_back(v); });
    e.add([&](int v) { calls.push_back(v * 10); });
    e.invoke(1);
    e.remove(a);
    e(2);
    // The first raise gives 1 and 10; with a removed, raising 2 adds only 2 * 10 = 20.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(e.size(), 1u);
}

TEST(Event, ChangesDuringARaiseAreSafe) {
    Event<> e;
    int first = 0, second = 0, added = 0;
    Event<>::Handle secondHandle = 0;
    e.add([&] {
        ++first;
        e.remove(secondHandle);  // removed before its turn: not called
        e.add([&] { ++added; }); // added during the raise: called next time
    });
    secondHandle = e.add([&] { ++second; });
    e.invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
    e.invoke();
    EXPECT_EQ(added, 1);
}
