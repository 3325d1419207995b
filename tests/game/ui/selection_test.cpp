/*
 * Pins down when a selection raises its event and which values its handlers are given. One test
 * records the old and new value of each set, the other sets the value again from inside a handler.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/kit/selection.h"

namespace {

using game::Selection;

// Pairs of StatePtr compare by address, not by name, so the checks show which object was passed
// on.
struct State {
    std::string name;
};
using StatePtr = std::shared_ptr<const State>;

TEST(SelectionTest, EverySetRaisesWithOldAndNewEvenWhenUnchanged) {
    Selection<StatePtr> selection;
    EXPECT_EQ(selection.Item(), nullptr);
    const auto main = std::make_shared<State>(State{"Main"});
    std::vector<std::pair<StatePtr, StatePtr>> seen;
    Selection<StatePtr>* sender = nullptr;
    auto connection = selection.Selected.Subscribe([&](Selection<StatePtr>& s, const StatePtr& o, const StatePtr& n) {
        sender = &s;
        seen.emplace_back(o, n);
    });
    selection.SetItem(main);
    selection.SetItem(main);
    selection.SetItem(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(sender, &selection);
    EXPECT_EQ(seen[0], std::make_pair(StatePtr(), StatePtr(main)));
    EXPECT_EQ(seen[1], std::make_pair(StatePtr(main), StatePtr(main)));
    EXPECT_EQ(seen[2], std::make_pair(StatePtr(main), StatePtr()));
    connection.Disconnect();
    selection.SetItem(main);  // no handlers: only stored
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(selection.Item(), main);
}

TEST(SelectionTest, AHandlersOwnSetRaisesANestedEventAtOnce) {
    Selection<int> selection;
    std::vector<std::string> log;
    selection.Selected.Subscribe([&](Selection<int>& s, const int& o, const int& n) {
        log.push_back("first " + std::to_string(o) + "->" + std::to_string(n));
        // The condition ends the recursion: the nested event carries 2 and sets nothing further.
        if (n == 1) s.SetItem(2);
    });
    selection.Selected.Subscribe([&](Selection<int>&, const int& o, const int& n) {
        log.push_back("second " + std::to_string(o) + "->" + std::to_string(n));
    });
    selection.SetItem(1);
    // The nested raise runs inside the first handler; the outer raise still reports 0->1 to the second.
    EXPECT_EQ(log, (std::vector<std::string>{"first 0->1", "first 1->2", "second 1->2", "second 0->1"}));
    // The second handler hears 1 last although the stored value is 2. A handler that needs the
    // current value must ask Item() and not rely on its last argument.
    EXPECT_EQ(selection.Item(), 2);
}

}  // namespace
