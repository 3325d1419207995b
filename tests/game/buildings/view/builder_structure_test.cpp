// Structure controllers, the rotator, doors and the selection frame.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"
#include "game/buildings/view/builder_hatch_controller.h"
#include "game/buildings/view/builder_selector_controller.h"
#include "game/buildings/view/door_trigger.h"
#include "tests/game/buildings/view/builder_view_test_support.h"

namespace game {
namespace {

using testing::BuilderViewTest;

// Runs structure controllers in a hand-stepped world and reads their state between frames. The
// first tests and the last one build single objects; the door tests share a closed room whose roof
// search is run before the test body starts. A fake character reaches the door in two ways: its
// trigger body decides through physics whether the door counts it, while its death and movement
// events arrive at once, without a frame. The two are independent, so a test can report a position
// that the body does not have.
struct FakeCharacter final : ITriggerCharacter {
    bool IsDead() const override { return dead; }
    engine::Event<>& OnDeath() override { return death; }
    engine::Event<const engine::Vector3&, const engine::Vector3&, bool>& OnChangePosition() override { return moved; }
    void Die() {
        // Set before the event is raised, so that a handler asking IsDead already gets true.
        dead = true;
        death.Raise();
    }
    void MoveTo(engine::Vector3 position) {
        // Handlers receive last by reference, so it is updated only after they have run. The first
        // move starts from the origin.
        moved.Raise(last, position, true);
        last = position;
    }
    bool dead = false;
    engine::Vector3 last{0.0f};
    engine::Event<> death;
    engine::Event<const engine::Vector3&, const engine::Vector3&, bool> moved;
};

TEST_F(BuilderViewTest, TheRotatorTurnsTheShortWayFiveDegreesAFrame) {
    auto& object = world.CreateGameObject("Turned");
    auto& rotator = object.AddComponent<BuilderRotationController>();
    rotator.SetRotation(0, true, 0);
    // From 0 to 270 the short way is -90 degrees, and 90 / 5 makes the 18 frames expected below.
    rotator.SetRotation(270, false, 5);
    std::vector<float> angles;
    for (int i = 0; i < 20 && rotator.Rotating(); ++i) {
        Frame();
        angles.push_back(rotator.CurrentAngle());
    }
    ASSERT_EQ(angles.size(), 18u);
    EXPECT_NEAR(angles.front(), -5.0f, 1e-3f);
    EXPECT_NEAR(angles[8], -45.0f, 1e-3f) << "through 315°";
    // The final frame reports the requested 270 and not the equal angle -90 that counting down
    // would give.
    EXPECT_NEAR(angles.back(), 270.0f, 1e-3f);
    EXPECT_FALSE(rotator.Rotating());
    const auto forward = object.GetTransform().Forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
}

TEST_F(BuilderViewTest, AnInstancesOwnMaterialGoesWithItAndTheSharedOneStays) {
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Object"));
    // Weak, so that the test itself does not keep the copy alive when its expiry is checked.
    std::weak_ptr<engine::Material> copy;
    auto& chest = world.Instantiate(structure_templates::Chest);
    auto& controller = *chest.GetComponent<BuilderChestController>();
    controller.Container->DefaultMaterial = shared;
    controller.TryInstantiateDefaultMaterial();
    copy = controller.Container->DefaultMaterial;
    EXPECT_NE(copy.lock(), shared);
    EXPECT_EQ(controller.Container->Renderers.front()->SharedMaterial(), copy.lock());

    auto& table = world.Instantiate(structure_templates::Table);
    auto& plain = *table.GetComponent<DecorationStructureController>();
    plain.Container->DefaultMaterial = shared;
    plain.TryInstantiateDefaultMaterial();
    EXPECT_EQ(plain.Container->DefaultMaterial, shared) << "the flag is off: the material is shared";

    int destroyed = 0;
    controller.SetOnDestroyObject([&](ITargetController& target) {
        ++destroyed;
        EXPECT_EQ(&target, &controller);
    });
    EXPECT_EQ(controller.ControllerTag(), "chest");
    EXPECT_TRUE(controller.CheckUse());
    EXPECT_FLOAT_EQ(controller.Radius(), 1.2f);
    EXPECT_EQ(&controller.Obstacle(), controller.Container->Obstacles.front().Get());
    controller.DestroyObject(false);
    plain.DestroyObject(false);
    // The world is stepped before the checks, so that destruction completed during a frame is
    // taken into account.
    Frame();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(copy.expired());
    EXPECT_EQ(shared.use_count(), 1) << "alive, and only here";
}

TEST_F(BuilderViewTest, ControllersOfTheWrongKindFailAtAttachAndTheLastGradeHasNoNext) {
    auto& place = Location(4, 4);
    // The last argument is the grade: 1 is drawn as floor1, the highest floor in the view tables,
    // so there is no next view. The wall below has grade 0 and can still go to wall1.
    model->SetFoundament(1, 1, Foundation("floor"), 1);
    model->SetWall(3, 2, Wall("wall"), 0, 0);
    view.Init(references, place, nullptr);
    const auto& floor = *view.FoundationGrid().Grid().begin()->second;
    EXPECT_EQ(floor.GetCurrentStructureView()->Id(), "floor1");
    EXPECT_EQ(floor.GetNextStructureView(), nullptr);
    const auto& wall = *view.WallGrid().Grid().begin()->second;
    EXPECT_EQ(wall.GetNextStructureView()->Id(), "wall1");

    auto& table = world.Instantiate(structure_templates::Table);
    auto& furniture = *table.GetComponent<DecorationStructureController>();
    // The plain decoration controller accepts a foundation's model, while the chest's controller
    // casts to its own kind and throws for the same argument.
    furniture.Attach(model->Foundaments().Values().front());
    auto& chest = world.Instantiate(structure_templates::Chest);
    EXPECT_THROW(chest.GetComponent<BuilderChestController>()->Attach(model->Foundaments().Values().front()),
                 engine::InvalidCastError);
    auto& plainWall = world.Instantiate(structure_templates::Wall);
    auto& wallController = *plainWall.GetComponent<WallStructureController>();
    EXPECT_FALSE(wallController.CheckUse());
    EXPECT_EQ(wallController.ControllerTag(), "wall");
    EXPECT_THROW(wallController.Obstacle(), engine::InvalidOperationError);
}

// A door in the south wall of a one-cell room, and living characters walking through it.
class DoorTest : public BuilderViewTest {
protected:
    // The slots (3, 2), (3, 4), (2, 3) and (4, 3) are the four sides of foundation (1, 1), so the
    // room is closed and gets a roof. Location comes first because it replaces the model, and Init
    // comes after the walls because the door is then looked up in the view.
    DoorTest() {
        auto& place = Location(4, 4);
        // The second value is the red line. The default entrance "0" has direction 3, so the check
        // for direction 4 proves that the door took this one.
        place.entrances["1"] = {static_cast<std::int32_t>(EnterDoorDirection::Up), -1.5f};
        model->SetFoundament(1, 1, Foundation("floor"), 0);
        model->SetWall(3, 2, Wall("fence"), 0, 1);
        model->SetWall(3, 4, Wall("wall"), 0, 0);
        model->SetWall(2, 3, Wall("wall"), 0, 2);
        model->SetWall(4, 3, Wall("wall"), 0, 3);
        view.Init(references, place, nullptr);
        // The view's grid has one spare foundation cell on each side of the model, which is two
        // wall slots, so model slot (3, 2) is view slot (5, 4). The lookup throws if no wall was
        // built there.
        door = view.WallGrid().Grid().at(view.WallGrid().Key(5, 4))->Container->HatchController.Get();
        RunRoofSearch();
    }

    // A character's trigger body at a point.
    engine::GameObject& Body(const std::string& tag, std::shared_ptr<FakeCharacter> character, engine::Vector3 at) {
        auto& body = world.CreateGameObject(tag);
        body.GetTransform().SetPosition(at);
        auto& trigger = body.AddComponent<DoorTriggerController>();
        trigger.ControllerTag = tag;
        trigger.Character = std::move(character);
        auto& capsule = body.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetIsTrigger(true);
        return body;
    }
    // Frames of one physics step each: a body moved before a frame is seen inside at its end.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(engine::PhysicsWorld::FixedStep);
    }

    BuilderHatchController* door = nullptr;
};

TEST_F(DoorTest, TheDoorIsBoundToItsEntranceUnlockedAndOpensForTheLiving) {
    // Ends the test here when the wall has no hatch controller, since the lines below dereference
    // the pointer.
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->Inited());
    EXPECT_EQ(door->Entrance()->Direction, 4);
    EXPECT_FALSE(door->Locked);
    EXPECT_EQ(view.RoofContainers().size(), 1u);
    const auto doorAt = door->Container->Root().Position();

    auto bot = std::make_shared<FakeCharacter>();
    auto& body = Body("character", bot, doorAt + engine::Vector3(0, 0, 5));
    Frames(2);
    EXPECT_EQ(door->CharactersNearHatch(), 0);
    body.GetTransform().SetPosition(doorAt + engine::Vector3(0, 0, 1.0f));
    Frames(2);
    EXPECT_EQ(door->CharactersNearHatch(), 1);
    EXPECT_TRUE(door->Opened());
    // The door counts as opened at once, but the leaf needs further frames to reach its final
    // rotation.
    Frames(30);
    // From the side the forward points to: the back rotation.
    EXPECT_EQ(door->LeafRotation(), door->OpenedBackRotation);

    // Dying inside counts as leaving; the exit of the dead body is not counted again.
    bot->Die();
    // Read with no frame in between: the count has to drop inside the death event itself.
    EXPECT_EQ(door->CharactersNearHatch(), 0);
    body.GetTransform().SetPosition(doorAt + engine::Vector3(0, 0, 6));
    Frames(2);
    EXPECT_EQ(door->CharactersNearHatch(), 0);
    EXPECT_FALSE(door->Opened());

    auto other = std::make_shared<FakeCharacter>();
    Body("character", other, doorAt + engine::Vector3(0, 0, -1.0f));
    Frames(40);
    EXPECT_EQ(door->LeafRotation(), door->OpenedFrontRotation);
    auto ghost = std::make_shared<FakeCharacter>();
    ghost->dead = true;
    Body("character", ghost, doorAt);
    Body("dog", std::make_shared<FakeCharacter>(), doorAt);
    Frames(2);
    EXPECT_EQ(door->CharactersNearHatch(), 1) << "the dead and the untagged are ignored";
}

TEST_F(DoorTest, ThePlayerCrossingTheRedLineHidesAndShowsEveryRoof) {
    const auto doorAt = door->Container->Root().Position();
    auto player = std::make_shared<FakeCharacter>();
    auto& body = Body("player", player, doorAt + engine::Vector3(0, 0, -1.0f));
    Frames(2);
    // The door has to count the player already, because it follows the moves below only while the
    // player is in its trigger.
    ASSERT_EQ(door->CharactersNearHatch(), 1);
    // Up, red line -1.5: in past z > -1.5, out below it; on the line nothing changes.
    struct Step {
        float z;
        bool shown;
    };
    for (const auto& step : std::vector<Step>{{-1.6f, true}, {-1.5f, true}, {-1.0f, false}, {-1.5f, false},
                                              {-1.2f, false}, {-1.8f, true}, {-1.9f, true}, {-1.0f, false}}) {
        // Only the event carries this position. The body stays one unit in front of the door,
        // inside the trigger, so the door keeps listening through all the steps.
        player->MoveTo({doorAt.x, 0, step.z});
        EXPECT_EQ(view.RoofShown(), step.shown) << step.z;
    }
    // Outside the trigger volume the door no longer listens.
    body.GetTransform().SetPosition(doorAt + engine::Vector3(0, 0, 8));
    Frames(2);
    EXPECT_EQ(door->CharactersNearHatch(), 0);
    // A move to -3 is beyond the line on the outer side and would show the roofs if the door still
    // heard it; they stay hidden from the last step at -1.
    player->MoveTo({doorAt.x, 0, -3.0f});
    EXPECT_FALSE(view.RoofShown());
    EXPECT_EQ(player->moved.HandlerCount(), 0u);
}

TEST_F(BuilderViewTest, TheSelectionFramePlacesItsCornersOnlyWhenItsSizeChanges) {
    auto& frame = world.CreateGameObject("Frame");
    auto& selector = frame.AddComponent<BuilderSelectorController>();
    // The corners are created without a parent, so moving the frame object alone does not carry
    // them along.
    for (int i = 0; i < 4; ++i) selector.Corners.emplace_back(world.CreateGameObject("Corner"));
    auto& bob = world.CreateGameObject("Bob", &selector.Corners[0]->GetTransform());
    selector.CornersMeshes.emplace_back(bob);
    selector.Size = {4, 2};
    selector.CornerMeshesAmplitude = 2;
    Frame();
    // Corners lie half the size from the centre, 4 / 2 = 2 along X and 2 / 2 = 1 along Z; corner 3
    // is on the positive side of both axes and corner 0 on the negative side.
    EXPECT_EQ(selector.Corners[3]->GetTransform().Position(), engine::Vector3(2, 0, 1));
    EXPECT_EQ(selector.Corners[0]->GetTransform().Position(), engine::Vector3(-2, 0, -1));
    // One frame has passed, so the offset is amplitude * sin(time) = 2 * sin(1 / 60), about 0.033.
    EXPECT_NEAR(bob.GetTransform().LocalPosition().x, 2 * std::sin(1.0f / 60.0f), 1e-5f);
    frame.GetTransform().SetPosition({10, 0, 0});
    Frame();
    EXPECT_EQ(selector.Corners[3]->GetTransform().Position(), engine::Vector3(2, 0, 1)) << "a constant size";
    selector.Size = {2, 2};
    Frame();
    // The new size makes the corners be placed again, this time around the moved frame: 10 + 2 / 2
    // = 11.
    EXPECT_EQ(selector.Corners[3]->GetTransform().Position(), engine::Vector3(11, 0, 1));
    EXPECT_NEAR(selector.Corners[1]->GetTransform().EulerAngles().y, -90.0f, 1e-3f);
}

}  // namespace
}  // namespace game
