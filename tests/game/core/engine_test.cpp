/*
 * Checks the order in which the engine steps its systems and when additions and removals take
 * effect. Systems that write their id to a shared log stand in for real ones, and their onUpdate
 * hook lets a test change the engine in the middle of a pass. Additions count at once, even within
 * the running pass, while removals are queued until a pass ends.
 */
#include "game/core/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace game {
namespace {

class RecordingSystem : public ISystem {
public:
    RecordingSystem(std::string id, std::vector<std::string>* log) : _id(std::move(id)), _log(log) {}
    const std::string& Id() const override { return _id; }
    void Update(double deltaTime) override {
        // Logged before the hook runs, so a step that throws still appears in the log.
        _log->push_back(_id);
        lastDelta = deltaTime;
        if (onUpdate) onUpdate();
    }

    std::function<void()> onUpdate;
    double lastDelta = -1.0;

private:
    std::string _id;
    std::vector<std::string>* _log;
};

class EngineTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSystem> Make(const std::string& id) {
        return std::make_shared<RecordingSystem>(id, &log);
    }
    // Clears the log first, so the result holds the ids of this one pass only.
    std::vector<std::string> Pass(double delta = 0.5) {
        log.clear();
        engine.Update(delta);
        return log;
    }

    // The member shares its name with the engine namespace. A name followed by :: is looked up
    // only among namespaces and types, so engine::DuplicateKeyError still works in the tests.
    Engine engine;
    std::vector<std::string> log;
};

using Ids = std::vector<std::string>;

TEST_F(EngineTest, StepsSystemsInTheOrderOfAddingWithTheDelta) {
    auto b = Make("b");
    engine.Add(b);
    engine.Add(Make("a"));
    engine.Add(Make("c"));
    EXPECT_EQ(Pass(0.25), (Ids{"b", "a", "c"}));
    EXPECT_EQ(b->lastDelta, 0.25);
}

TEST_F(EngineTest, ADuplicateIdFailsAndLeavesTheEngineUnchanged) {
    auto first = Make("a");
    engine.Add(first);
    EXPECT_THROW(engine.Add(Make("a")), engine::DuplicateKeyError);
    ASSERT_EQ(engine.Systems().size(), 1u);
    EXPECT_EQ(engine.Find("a"), first);
    EXPECT_EQ(Pass(), (Ids{"a"}));
}

TEST_F(EngineTest, ASystemAddedDuringAPassRunsInThatPass) {
    auto a = Make("a");
    auto late = Make("late");
    a->onUpdate = [&] {
        // The hook runs in every pass, so without this check the second pass would add the same id
        // again and throw.
        if (!engine.Find("late")) engine.Add(late);
    };
    engine.Add(a);
    engine.Add(Make("b"));
    EXPECT_EQ(Pass(), (Ids{"a", "b", "late"}));
    EXPECT_EQ(Pass(), (Ids{"a", "b", "late"}));
}

TEST_F(EngineTest, ASystemQueuedDuringAPassStillRunsItsTurnAndIsGoneInTheNext) {
    auto a = Make("a");
    auto b = Make("b");
    a->onUpdate = [&] { engine.Remove(b); };
    engine.Add(a);
    engine.Add(b);
    engine.Add(Make("c"));
    EXPECT_EQ(Pass(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(engine.Find("b"), nullptr);
    a->onUpdate = nullptr;
    EXPECT_EQ(Pass(), (Ids{"a", "c"}));
    // The id is free again.
    engine.Add(Make("b"));
    // The new "b" goes to the end and does not take the old one's place.
    EXPECT_EQ(Pass(), (Ids{"a", "c", "b"}));
}

TEST_F(EngineTest, RemovalWaitsForTheEndOfTheNextPass) {
    auto a = Make("a");
    engine.Add(a);
    engine.Remove(a);
    EXPECT_EQ(engine.Systems().size(), 1u);
    EXPECT_EQ(Pass(), (Ids{"a"}));
    EXPECT_TRUE(engine.Systems().empty());
}

TEST_F(EngineTest, RemovingASystemThatIsNotPresentDoesNothing) {
    engine.Add(Make("a"));
    // Removal goes by object, not by id, so the system that was added stays.
    engine.Remove(Make("a"));  // another object under the same id
    engine.Remove(nullptr);
    EXPECT_EQ(Pass(), (Ids{"a"}));
    EXPECT_EQ(Pass(), (Ids{"a"}));
    EXPECT_NE(engine.Find("a"), nullptr);
}

TEST_F(EngineTest, InPauseHoldsSystemsAndRemovals) {
    auto a = Make("a");
    engine.Add(a);
    engine.Add(Make("b"));
    engine.Remove(a);
    engine.SetInPause(true);
    EXPECT_TRUE(engine.InPause());
    // A paused pass steps nothing and leaves the queue alone, so both systems are still there. The
    // first pass after the pause runs "a" once more and only then drops it.
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(engine.Systems().size(), 2u);

    engine.SetInPause(false);
    EXPECT_EQ(Pass(), (Ids{"a", "b"}));
    EXPECT_EQ(Pass(), (Ids{"b"}));
}

TEST_F(EngineTest, AFailingStepStillAppliesTheQueuedRemovalsBeforeTheErrorPropagates) {
    auto a = Make("a");
    auto b = Make("b");
    a->onUpdate = [&] { engine.Remove(a); };
    b->onUpdate = [] { throw std::runtime_error("step failed"); };
    engine.Add(a);
    engine.Add(b);
    engine.Add(Make("c"));

    // Update is called directly because its exception would keep Pass from returning the log.
    log.clear();
    EXPECT_THROW(engine.Update(1.0), std::runtime_error);
    EXPECT_EQ(log, (Ids{"a", "b"})) << "the rest of the pass does not run";
    EXPECT_EQ(engine.Find("a"), nullptr);

    b->onUpdate = nullptr;
    // Only "a" was queued. The failing "b" stays in the engine and runs again, followed by the "c"
    // that was skipped.
    EXPECT_EQ(Pass(), (Ids{"b", "c"}));
}

}  // namespace
}  // namespace game
