/*
 * Drives a TargetCheckerController by hand, with no physics behind it. Candidates come and go
 * through the volume's TriggerEnter and TriggerExit, a call to Update settles the current target,
 * and OnVisionChange reports a new choice, which Watch records in changes. Watch is therefore
 * called before the first Update. The checker's second constructor argument is true where it
 * should choose, and false for a bot's.
 */
#include "game/battle/target_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// A candidate whose answers are plain fields that a test may change between updates. Collider and
// Obstacle throw, so a checker that came to rely on them would fail here. It refers to an object
// owned by the world and must not be used after it.
struct Crate final : IUseTargetController {
    Crate(engine::World& world, engine::Vector3 at, float radius) : object(world.CreateGameObject("crate")), radius(radius) {
        object.GetTransform().SetPosition(at);
    }
    const DestroyHandler& OnDestroyObject() const override { return destroyed; }
    void SetOnDestroyObject(DestroyHandler handler) override { destroyed = std::move(handler); }
    bool CheckUse() override { return usable; }
    float Radius() const override { return radius; }
    const std::string& ControllerTag() const override { return tag; }
    engine::Transform& Transform() const override { return object.GetTransform(); }
    engine::Collider& Collider() const override { throw engine::NotSupportedError("no collider"); }
    engine::NavMeshObstacle& Obstacle() const override { throw engine::NotSupportedError("no obstacle"); }
    // Runs the handler and nothing else; the scene object stays in the world. The checker
    // therefore has to drop the crate on the strength of this call.
    void Destroy() {
        if (destroyed) destroyed(*this);
    }

    engine::GameObject& object;
    float radius;
    bool usable = true;
    std::string tag = "loot";
    DestroyHandler destroyed;
};

struct TargetCheckerTest : ::testing::Test {
    // Distances are measured from this object, which is left where it was created, so a crate's x
    // is its distance.
    TargetCheckerTest() { volume.Centre = &world.CreateGameObject("player").GetTransform(); }

    void Watch(TargetCheckerController<IUseTargetController>& checker) {
        checker.OnVisionChange.Subscribe([this](IUseTargetController* target) { changes.push_back(target); });
    }

    engine::World world;
    MarckVolume<IUseTargetController> volume;
    std::vector<IUseTargetController*> changes;
};

TEST_F(TargetCheckerTest, TheNearestReachWinsAndAmongThoseInReachTheFirstToArrive) {
    // The candidates outlive the checker that watches them, as the scene's objects do.
    Crate far(world, {6, 0, 0}, 1);     // score 5
    // A score is the distance less the radius, but not below 0: 6 - 1 = 5 for far, while 2 - 3 and
    // 1 - 2 both end at 0. Being closer gives inside no advantage, and the tie goes to touching,
    // which entered first.
    Crate touching(world, {2, 0, 0}, 3);  // score 0
    Crate inside(world, {1, 0, 0}, 2);    // score 0, arrived later
    TargetCheckerController<IUseTargetController> checker(nullptr, true, &volume);
    Watch(checker);
    volume.TriggerEnter.Raise(far);
    checker.Update();
    EXPECT_EQ(checker.CurrentTarget(), &far);
    volume.TriggerEnter.Raise(touching);
    volume.TriggerEnter.Raise(inside);
    checker.Update();
    EXPECT_EQ(checker.CurrentTarget(), &touching);

    touching.usable = false;
    checker.Update();
    EXPECT_EQ(checker.CurrentTarget(), &inside) << "an unusable candidate is skipped";
    inside.Destroy();
    checker.Update();
    EXPECT_EQ(checker.CurrentTarget(), &far) << "a destroyed one leaves the list";
    volume.TriggerExit.Raise(far);
    checker.Update();
    EXPECT_EQ(checker.CurrentTarget(), nullptr);
    EXPECT_FALSE(far.destroyed) << "a candidate that left is no longer watched";
    // One entry for each change of choice, in order, with null once the last candidate has gone.
    EXPECT_EQ(changes, (std::vector<IUseTargetController*>{&far, &touching, &inside, &far, nullptr}));
}

TEST_F(TargetCheckerTest, DisablingDropsTheCandidatesAndRaisesNone) {
    TargetCheckerController<IUseTargetController> checker(nullptr, true, &volume);
    Watch(checker);
    bool collider = true;
    // Takes the place of a real collider. The flag starts as true, so a false can come from
    // nowhere but the checker being disabled.
    volume.SetColliderEnabled = [&](bool on) { collider = on; };
    Crate crate(world, {1, 0, 0}, 1);
    volume.TriggerEnter.Raise(crate);
    checker.Update();
    checker.SetEnabled(false);
    EXPECT_FALSE(collider);
    EXPECT_EQ(checker.CandidateCount(), 0u);
    // The crate enters again while the checker is off, and changes must still end with the single
    // null that followed the disabling.
    volume.TriggerEnter.Raise(crate);
    checker.Update();
    EXPECT_EQ(checker.CandidateCount(), 0u) << "nothing is accepted while disabled";
    EXPECT_EQ(changes, (std::vector<IUseTargetController*>{&crate, nullptr}));
}

TEST_F(TargetCheckerTest, ABotsCheckerNeverChoosesOrRaises) {
    // The crate is within reach and usable, so the false passed here is all that keeps it from
    // being chosen; it is not even stored as a candidate.
    TargetCheckerController<IUseTargetController> checker(nullptr, false, &volume);
    Watch(checker);
    Crate crate(world, {1, 0, 0}, 1);
    volume.TriggerEnter.Raise(crate);
    checker.Update();
    EXPECT_EQ(checker.CurrentTarget(), nullptr);
    EXPECT_EQ(checker.CandidateCount(), 0u);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace game
