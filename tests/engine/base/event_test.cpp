/*
 * Pins down what an event does when its handlers change the subscriptions while it is being
 * raised, and how long a connection may be used. Handlers append to a list or bump a counter, so
 * the tests can compare both which handlers ran and in what order. Changes made during a raise
 * take effect from the next one.
 */
#include "engine/base/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Connection;
using engine::Event;

TEST(Event, CallsHandlersInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Event, HandlerUnsubscribedDuringRaiseIsStillCalledThatRaiseOnly) {
    Event<> event;
    std::vector<int> calls;
    // Declared before the first handler, which captures it by reference, and filled in only after
    // that handler is subscribed.
    Connection second;
    event.Subscribe([&] {
        calls.push_back(1);
        second.Disconnect();
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    event.Raise();
    // The first raise gives 1, 2 although the second handler was dropped in between; the second
    // raise adds just the 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(Event, HandlerSubscribedDuringRaiseWaitsForTheNextRaise) {
    Event<> event;
    std::vector<int> calls;
    bool added = false;
    event.Subscribe([&] {
        calls.push_back(1);
        // Without the flag, each raise would subscribe one more handler.
        if (!added) {
            added = true;
            event.Subscribe([&] { calls.push_back(2); });
        }
    });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(Event, HandlerMayUnsubscribeItselfAndDisconnectOutlivesTheEvent) {
    Connection connection;
    int calls = 0;
    {
        Event<> event;
        connection = event.Subscribe([&] {
            ++calls;
            connection.Disconnect();
        });
        event.Raise();
        event.Raise();
        EXPECT_FALSE(event.HasHandlers());
        // This subscription is still active when the event is destroyed at the end of the block,
        // so the checks below cover a connection that lost its event.
        connection = event.Subscribe([] {});
    }
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect();  // the event is gone: harmless
    EXPECT_EQ(calls, 1);
}

TEST(Event, ConnectionsDisconnectEverythingTheyHold) {
    Event<int> a;
    Event<> b;
    engine::Connections connections;
    int calls = 0;
    connections += a.Subscribe([&](int) { ++calls; });
    connections += b.Subscribe([&] { ++calls; });
    connections.DisconnectAll();
    a.Raise(3);
    b.Raise();
    EXPECT_EQ(calls, 0);
    // The group may hold connections of events with different argument types.
    EXPECT_FALSE(a.HasHandlers());
    EXPECT_FALSE(b.HasHandlers());
}

}  // namespace
