/*
 * Tests components that keep a list of named snapshots and write a chosen one to a target, such as
 * an image or a game object. Setting a state clamps the index, writes the snapshot and remembers
 * the index, but only on a change; applying writes without remembering, and taking copies the
 * target into a snapshot. A group passes states on to several elements, which may have lists of
 * different lengths. The image tests tell snapshots apart mainly by the red they leave behind.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "game/ui/kit/visual_states.h"
#include "kit_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using game::StateGameObject;
using game::StateGameObjectInfo;
using game::StateGroup;
using game::StateImage;
using game::StateImageInfo;
using test_support::LogCapture;

StateImageInfo Look(const std::string& name, float red) {
    StateImageInfo info;
    info.SetName(name);
    info.SetColor({red, 0, 0, 1});
    return info;
}

struct VisualStates : ::testing::Test {
    // An image element whose snapshots differ by their red: 0.1, 0.2, ...
    StateImage& Element(const std::vector<std::string>& names) {
        // The world owns the object, so the returned reference is valid until the object is
        // destroyed or the fixture ends.
        engine::GameObject& object = kit.world.CreateGameObject("Element");
        auto& image = object.AddComponent<engine::Image>();
        auto& element = object.AddComponent<StateImage>();
        element.SetTarget(&image);
        for (std::size_t i = 0; i < names.size(); ++i)
            element.States().push_back(Look(names[i], 0.1f * static_cast<float>(i + 1)));
        return element;
    }
    static float Red(const StateImage& element) { return element.Target()->GetColor().r; }

    KitWorld kit;
};

TEST_F(VisualStates, SettingAStateClampsAndAppliesOnlyOnAChange) {
    StateImage& element = Element({"idle", "pressed", "disabled"});
    element.SetState(7);
    EXPECT_EQ(element.State(), 2);
    EXPECT_FLOAT_EQ(Red(element), 0.3f);
    element.SetState(-1);
    EXPECT_EQ(element.State(), 0);
    EXPECT_FLOAT_EQ(Red(element), 0.1f);
    // Changed without the element knowing: if 0.9 survives the next call, nothing was written.
    element.Target()->SetColor({0.9f, 0, 0, 1});
    element.SetState(0);
    EXPECT_FLOAT_EQ(Red(element), 0.9f) << "the current state is not applied again";
}

TEST_F(VisualStates, NamesPickTheFirstMatchAndUnknownNamesDoNothing) {
    StateImage& element = Element({"idle", "on", "on"});
    element.SetState("on");
    EXPECT_EQ(element.State(), 1);
    // Matching is case-sensitive, so "On" finds nothing, just like "missing".
    element.SetState("On");
    element.SetState("missing");
    EXPECT_EQ(element.State(), 1);
    EXPECT_EQ(element.GetStateIndex("missing"), -1);
    // The pointer leads into the States vector itself, so adding or removing snapshots can
    // invalidate it.
    EXPECT_EQ(element.GetState("on"), &element.States()[1]);
    element.ApplyStateToTarget("idle");
    EXPECT_FLOAT_EQ(Red(element), 0.1f);
    EXPECT_EQ(element.State(), 1) << "applying does not change the state";
}

TEST_F(VisualStates, TakeCapturesTheTargetIntoASnapshot) {
    StateImage& element = Element({"idle", "hot"});
    element.Target()->SetColor({0.5f, 0.25f, 0, 1});
    element.Target()->SetRaycastTarget(false);
    element.TakeTargetToState("hot");
    // Puts idle on the image first. Otherwise the green of 0.25 would still be there from the
    // set-up and say nothing about the snapshot.
    element.ApplyStateToTarget(0);
    element.SetState(1);
    EXPECT_FLOAT_EQ(element.Target()->GetColor().g, 0.25f);
    EXPECT_FALSE(element.Target()->RaycastTarget());
}

TEST_F(VisualStates, AGroupSpansItsLargestElementAndClampsEachToItsOwn) {
    StateImage& two = Element({"a", "b"});
    StateImage& four = Element({"a", "b", "c", "d"});
    auto& group = kit.world.CreateGameObject("Group").AddComponent<StateGroup>();
    group.Elements() = {&two, &four};
    // The highest index of the longest list: four snapshots give 3.
    EXPECT_EQ(group.MaxState(), 3);
    group.SetState(3);
    EXPECT_EQ(two.State(), 1);
    EXPECT_EQ(four.State(), 3);
    four.SetState(0);
    group.SetState(3);
    EXPECT_EQ(four.State(), 0) << "the group's own state did not change, so nothing is set";
    // The name is looked up in each element, not turned into one common index: "c" is index 2 in
    // four and absent in two.
    group.SetState("c");
    EXPECT_EQ(four.State(), 2);
    EXPECT_EQ(two.State(), 1) << "an element without the name keeps its state";
    EXPECT_EQ(group.GetStateIndex("c"), -1);
}

TEST_F(VisualStates, AnElementWithoutSnapshotsLogsInsteadOfApplying) {
    LogCapture log;
    StateImage& empty = Element({});
    // Zero and not -1, so the range from 0 to MaxState is still valid for an empty list.
    EXPECT_EQ(empty.MaxState(), 0);
    empty.SetState(2);
    empty.ApplyStateToTarget(0);
    empty.TakeTargetToState(1);
    EXPECT_EQ(empty.State(), 0);
    EXPECT_TRUE(log.Contains("has no states to set"));
    EXPECT_TRUE(log.Contains("has no state 0"));
}

TEST_F(VisualStates, AGroupSkipsAbsentEntriesAndLogsThem) {
    LogCapture log;
    StateImage& kept = Element({"a", "b", "c"});
    StateImage& gone = Element({"a", "b", "c", "d", "e"});
    auto& group = kit.world.CreateGameObject("Group").AddComponent<StateGroup>();
    // Absent entries keep their places, so the log can name them by index: 0 for the destroyed
    // element and 1 for the null.
    group.Elements() = {&gone, nullptr, &kept};
    kit.world.Destroy(gone.GetGameObject());
    kit.Frame();
    // Only kept counts: its three snapshots give 2, where the five of gone would have given 4.
    EXPECT_EQ(group.MaxState(), 2);
    group.SetState(2);
    // Writes snapshot 1, red 0.2, while the state set just before stays 2.
    group.ApplyStateToTarget(1);
    EXPECT_EQ(kept.State(), 2);
    EXPECT_FLOAT_EQ(Red(kept), 0.2f);
    EXPECT_EQ(group.State(), 2);
    EXPECT_TRUE(log.Contains("has no element at 0"));
    EXPECT_TRUE(log.Contains("has no element at 1"));
}

TEST_F(VisualStates, ObjectSnapshotsSwitchActivity) {
    engine::GameObject& panel = kit.world.CreateGameObject("Panel");
    auto& element = kit.world.CreateGameObject("Switch").AddComponent<StateGameObject>();
    element.SetTarget(&panel);
    StateGameObjectInfo shown, hidden;
    hidden.SetActive(false);
    element.States() = {shown, hidden};
    // State 1 comes first because an element starts at 0, where setting 0 would be no change and
    // write nothing.
    element.SetState(1);
    EXPECT_FALSE(panel.ActiveSelf());
    element.SetState(0);
    EXPECT_TRUE(panel.ActiveSelf());
}

}  // namespace
