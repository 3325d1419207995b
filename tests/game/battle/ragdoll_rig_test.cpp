/*
 * Follows a drawn character's ragdoll from sleep to rest and back. While the character lives the
 * rig object is inactive and its bodies are kinematic; PlayDeath stops the Animator, sets the
 * bodies on the animated pose, pushes them and cuts limbs, and after 7 seconds the controller
 * freezes the result until SetRagdoll(false) restores it. The tests reach the bodies by index
 * through DrawnRagdoll and run frames to let physics act. The later ones check the border with
 * gameplay: attack rays, layer pairs, walls, and a drawn match compared with a headless one.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/json/json.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/ragdoll_rig.h"
#include "game/battle/presentation/skinned_character.h"
#include "game/characters/actions/action_services.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/core/attack_layer.h"
#include "tests/game/battle/drawn_battle.h"

namespace battle_test {
namespace {

using game::CharacterAnimatorController;

// The battle must stay the first member: view and controller are references into it, so it has to
// be started before they are bound and destroyed after them. The controller comes from Animator(),
// which is dereferenced unchecked and so needs a drawn character.
struct DrawnRagdoll {
    DrawnRagdoll() : view(*d.rig.battle->PlayerView()), controller(*view.Animator()) {}

    // The path starts below the Body child and must exist, since the result of Find is
    // dereferenced directly. The bones of a cut limb hang under CutLimbsContainer, so their usual
    // path does not lead to them until the ragdoll is undone.
    engine::Transform& Bone(const char* path) { return *view.GetTransform().Find(std::string("Body/") + path); }
    engine::Rigidbody& Body(std::size_t index) { return *controller.Ragdoll.at(index); }
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(d.rig.world); }

    DrawnBattle d;
    CharacterController& view;
    CharacterAnimatorController& controller;
};

// Positions in controller.Ragdoll, which follows the order of RagdollForceKeys; reordering those
// keys means changing these numbers too. Index 4 has no name here because no test uses it.
constexpr std::size_t Head = 0, Spine = 1, Pelvis = 2, LeftUpperArm = 3, RightUpperArm = 5;

TEST(RagdollRig, ADrawnCharacterHasABodyPerForceKeyAsleepWhileAlive) {
    DrawnRagdoll r;
    r.d.rig.Run(0.2);
    ASSERT_EQ(r.controller.Ragdoll.size(), CharacterAnimatorController::RagdollForceKeys().size());
    EXPECT_EQ(r.controller.Limbs.size(), 5u);
    ASSERT_NE(r.controller.RigObject, nullptr);
    EXPECT_FALSE(r.controller.RigObject->ActiveInHierarchy()) << "the rig costs nothing while alive";
    for (std::size_t i = 0; i < r.controller.Ragdoll.size(); ++i) {
        auto& body = r.Body(i);
        EXPECT_EQ(body.GetGameObject().Name(), CharacterAnimatorController::RagdollForceKeys()[i]);
        EXPECT_TRUE(body.IsKinematic());
        EXPECT_FALSE(body.GetCollider()->InPhysics());
        EXPECT_EQ(body.GetGameObject().Layer(), game::RagdollLayer());
    }
    // Each limb's joint holds it to the body it grows from.
    EXPECT_EQ(r.controller.Limbs[0].MainLimbJoint->ConnectedBody(), &r.Body(Spine));
    EXPECT_EQ(r.controller.Limbs[1].MainLimbJoint->ConnectedBody(), &r.Body(Spine));
    EXPECT_EQ(r.controller.Limbs[3].MainLimbJoint->ConnectedBody(), &r.Body(Pelvis));
    EXPECT_TRUE(r.view.GetGameObject().GetComponent<engine::Animator>()->Enabled());
}

// Shot in the back with the left arm cut: the bodies take the animated pose and the view's push,
// the arm leaves with its stump, the skinned bones follow, and 7 s later all of it is still.
TEST(RagdollRig, DeathMakesTheBodiesFallWithTheViewsForcesCutsALimbAndFreezesAtSevenSeconds) {
    DrawnRagdoll r;
    r.d.rig.Run(0.2);
    const engine::Vector3 hipsAlive = r.Bone("Hips").Position();
    const engine::Vector3 headAlive = r.Bone("Hips/Spine/Chest/Neck/Head").Position();
    // Forces are looked up by body name and cuts by limb index. Here the spine alone is pushed and
    // limb 1 alone is cut; limbs beyond the end of cut_limbs, such as the right arm at index 2,
    // stay on.
    const game::DeathAnimationView death(engine::Json::ParseNode(
        R"({"forces":{"spine":[0,0.5,-7]},"cut_limbs":[false,true],"cut_limbs_sound":["",""]})"));
    // The right arm as the animation has it raised at the blow.
    const engine::Quaternion raised = glm::angleAxis(glm::radians(70.0f), engine::Vector3(0.0f, 0.0f, 1.0f));
    // Set directly on the bone with no frame run before PlayDeath, so the Animator has no chance
    // to overwrite it.
    r.Bone("Hips/Spine/Chest/UpperArm_R").SetLocalRotation(raised);
    r.controller.PlayDeath(&death);

    EXPECT_TRUE(r.controller.RigObject->ActiveInHierarchy());
    EXPECT_EQ(r.Bone("Hips/Spine/Chest/UpperArm_R").LocalRotation(), raised) << "an uncut limb keeps its pose";
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 and not the components.
    EXPECT_NEAR(glm::abs(glm::dot(r.Body(RightUpperArm).GetTransform().Rotation(), r.Bone("Hips/Spine/Chest/UpperArm_R").Rotation())),
                1.0f, 1e-5f) << "its body on that pose";
    EXPECT_FALSE(r.view.GetGameObject().GetComponent<engine::Animator>()->Enabled());
    EXPECT_LT(glm::distance(r.Body(Head).GetTransform().Position(), headAlive), 1e-4f) << "on the animated pose";
    for (std::size_t i = 0; i < r.controller.Ragdoll.size(); ++i) {
        EXPECT_FALSE(r.Body(i).IsKinematic()) << i;
        EXPECT_TRUE(r.Body(i).GetCollider()->InPhysics()) << i;
    }
    // The force is given in the view's own axes and ends up as a velocity scaled by the body's
    // mass: a spine of mass 2 would start at (0, 1, -14) in those axes. The pelvis is not named in
    // the forces and starts at rest.
    const engine::Vector3 push = r.view.GetTransform().TransformDirection({0.0f, 0.5f, -7.0f}) * r.Body(Spine).Mass();
    EXPECT_LT(glm::distance(r.Body(Spine).Velocity(), push), 1e-4f);
    EXPECT_EQ(r.Body(Pelvis).Velocity(), engine::Vector3(0.0f));

    // Limbs has its own numbering, apart from Ragdoll's: limb 1 is the left arm, whose body is
    // number 3, and limb 2 the right arm, whose body is number 5.
    const auto& arm = r.controller.Limbs[1];
    // Cutting does not break the joint. It is moved from the spine to the limb's own stump body,
    // which is no longer kinematic, so arm and stump can leave together.
    EXPECT_EQ(arm.MainLimbJoint->ConnectedBody(), arm.CutLimbRigidbody);
    EXPECT_EQ(arm.CutLimbTransform->Parent(), &r.controller.CutLimbsContainer->GetTransform());
    EXPECT_FALSE(arm.CutLimbRigidbody->IsKinematic());
    EXPECT_EQ(r.controller.Limbs[2].MainLimbJoint->ConnectedBody(), &r.Body(Spine)) << "the right arm stays on";

    r.d.rig.Run(1.0);
    EXPECT_LT(r.Bone("Hips").Position().y, hipsAlive.y - 0.3f) << "the body fell";
    // The bones take the bodies' pose in the late step, before the frame's physics moves them on.
    constexpr float frameBehind = 0.05f;
    EXPECT_LT(glm::distance(r.Bone("Hips").Position(), r.Body(Pelvis).GetTransform().Position()), frameBehind);
    const auto& shoulder = r.Bone("Hips/Spine/Chest/UpperArm_R");
    EXPECT_LT(glm::distance(r.Body(RightUpperArm).GetTransform().Position(), shoulder.Position()), frameBehind);
    // The right arm is still jointed to the spine, so its distance serves as the measure for an
    // attached shoulder and the test needs no fixed length.
    const float leftGap = glm::distance(r.Body(LeftUpperArm).GetTransform().Position(), r.Body(Spine).GetTransform().Position());
    const float rightGap = glm::distance(r.Body(RightUpperArm).GetTransform().Position(), r.Body(Spine).GetTransform().Position());
    EXPECT_GT(leftGap, rightGap + 0.3f) << "the cut arm left the body";
    EXPECT_TRUE(arm.MainLimbJoint->IsConnected()) << "held to its stump";
    EXPECT_LT(arm.MainLimbJoint->PivotError(), 0.05f);

    // With the second already run this makes 7.1 s since the death, just past the freeze.
    r.d.rig.Run(6.1);
    EXPECT_TRUE(r.controller.RagdollFrozen());
    EXPECT_FALSE(r.controller.RigObject->ActiveInHierarchy());
    for (std::size_t i = 0; i < r.controller.Ragdoll.size(); ++i) {
        EXPECT_TRUE(r.Body(i).IsKinematic()) << i;
        EXPECT_FALSE(r.Body(i).GetCollider()->InPhysics()) << i;
    }
    EXPECT_TRUE(arm.CutLimbRigidbody->IsKinematic());
    // Kept by reference, because the cut bone cannot be reached by its path now. The same
    // reference later shows that SetRagdoll(false) brings back this very bone and not a copy.
    auto& leftArm = *arm.CutLimbTransform;
    EXPECT_EQ(leftArm.GetGameObject().Name(), "UpperArm_L") << "the cut limb's bones left the skeleton";
    EXPECT_EQ(leftArm.LossyScale(), engine::Vector3(0.0f)) << "the cut arm vanished";
    EXPECT_EQ(shoulder.LossyScale(), engine::Vector3(1.0f));
    const engine::Vector3 hipsFrozen = r.Bone("Hips").Position();
    // The bones are compared exactly afterwards, so even a slight movement of a frozen body fails.
    r.d.rig.Run(0.5);
    EXPECT_EQ(r.Bone("Hips").Position(), hipsFrozen) << "the body keeps its last pose";

    // Brought back: the arm is on its shoulder again, whole.
    r.controller.SetRagdoll(false, nullptr);
    EXPECT_EQ(&r.Bone("Hips/Spine/Chest/UpperArm_L"), &leftArm);
    EXPECT_EQ(leftArm.LossyScale(), engine::Vector3(1.0f));
    EXPECT_EQ(arm.MainLimbJoint->ConnectedBody(), &r.Body(Spine));
}

// Killed by an axe from the front, the content's chop cuts the right arm off with its cut sound;
// the arm drifts away from the body, held to its own stump.
TEST(RagdollRig, TheContentsAxeDeathCutsAnArmThatDriftsOnItsStump) {
    DrawnRagdoll r;
    r.d.rig.Run(0.2);
    std::vector<std::string> heard;
    auto* presentation = r.view.GetGameObject().GetComponentInChildren<game::CharacterPresentation>(true);
    ASSERT_NE(presentation, nullptr);
    presentation->Sounds = [&heard](const std::string& id) { heard.push_back(id); };
    const auto axe = r.d.rig.content.Database().Weapons().At("axe");
    // Kill goes the whole way from weapon to death view, where the test above hands PlayDeath its
    // own JSON, so the outcome here also depends on what the content says about the axe.
    r.view.Kill(-r.view.GetTransform().Forward(), axe.get(), 0, true);

    constexpr std::size_t rightArm = 2;
    const auto& arm = r.controller.Limbs[rightArm];
    for (std::size_t i = 0; i < r.controller.Limbs.size(); ++i) {
        const auto& limb = r.controller.Limbs[i];
        // Checks both sides at once: the right arm's joint must hold its own stump, and the joints
        // of the other limbs must not.
        EXPECT_EQ(limb.MainLimbJoint->ConnectedBody() == limb.CutLimbRigidbody, i == rightArm) << i;
    }
    EXPECT_EQ(heard, std::vector<std::string>{"sounds_battle_cut"});
    EXPECT_TRUE(r.d.rig.content.Database().GetAudioViews().Find("sounds_battle_cut")) << "a sound of the content";

    const auto gap = [&] {
        return glm::distance(r.Body(RightUpperArm).GetTransform().Position(), r.Body(Spine).GetTransform().Position());
    };
    // Measured before any frame has run since the kill, so it is the distance of an arm that has
    // not moved yet. The lambda reads the bodies anew at each call.
    const float attached = gap();
    r.d.rig.Run(1.0);
    EXPECT_GT(gap(), attached + 0.3f) << "the cut arm left the body";
    EXPECT_EQ(arm.CutLimbTransform->Parent(), &r.controller.CutLimbsContainer->GetTransform());
    EXPECT_TRUE(arm.MainLimbJoint->IsConnected()) << "held to its stump";
    EXPECT_LT(arm.MainLimbJoint->PivotError(), 0.05f);
}

// The ragdoll is the picture's alone: strikes' and bots' rays pass through its bodies, and it
// touches no gameplay collider, trigger or mover.
TEST(RagdollRig, GameplayRaysAndCollidersNeverMeetARagdoll) {
    DrawnRagdoll r;
    r.d.rig.Run(0.2);
    // A death without a view must still bring the bodies into physics, which the ray on the
    // ragdoll layer confirms.
    r.controller.PlayDeath(nullptr);
    r.d.rig.Run(0.05);
    const engine::Vector3 pelvis = r.Body(Pelvis).GetCollider()->GetBounds().center;
    // The ray starts 2 units before the pelvis and is 4 long, so it runs through the centre and
    // ends 2 units behind it. The first cast proves that a body lies in its way; without that, the
    // miss of the wall check would prove nothing.
    const engine::Vector3 from = pelvis + engine::Vector3(0.0f, 0.0f, -2.0f);
    const auto body = r.Physics().Raycast(from, {0.0f, 0.0f, 1.0f}, 4.0f, 1u << game::RagdollLayer());
    ASSERT_TRUE(body) << "the ray goes through the body";
    EXPECT_EQ(body->collider->GetGameObject().Layer(), game::RagdollLayer());

    game::PhysicsAttackWalls walls(r.Physics());
    EXPECT_FALSE(walls.Raycast(from, {0.0f, 0.0f, 1.0f}, 4.0f)) << "a strike's wall check";
    // Every layer is paired with both ragdoll layers. The bodies meet their own floor, built walls
    // and still objects, but not each other, and the ragdoll floor meets nothing except ragdolls,
    // so gameplay objects do not stand on it.
    for (int layer = 0; layer < engine::Layers::Count; ++layer) {
        EXPECT_EQ(r.Physics().LayersCollide(game::RagdollLayer(), layer),
                  layer == game::RagdollFloorLayer() || layer == game::AttackColliderLayer() ||
                      layer == game::StaticWorldLayer()) << layer;
        EXPECT_EQ(r.Physics().LayersCollide(game::RagdollFloorLayer(), layer), layer == game::RagdollLayer()) << layer;
    }
}


// Knocked against a built wall, or a rock, tree or chest of the location, half a metre to its side,
// the body stops at its face: no body ends inside it or past it.
TEST(RagdollRig, ABodyThrownAgainstAWallOrAStillObjectStaysOutOfIt) {
    for (const int layer : {game::AttackColliderLayer(), game::StaticWorldLayer()}) {
        DrawnRagdoll r;
        r.d.rig.Run(0.2);
        const auto& root = r.view.GetTransform();
        auto& wall = r.d.rig.world.CreateGameObject("Wall");
        wall.SetLayer(layer);
        // Placed and turned relative to the character, so the push along its local x leads
        // straight to the wall. The box is 0.2 thick, which puts the near face 0.4 from the
        // character's root and at x = -0.1 in the wall's space; the centre at 1.25 sets the 2.5
        // high box on the root's level.
        wall.GetTransform().SetPositionAndRotation(root.TransformPoint({0.5f, 0.0f, 0.0f}), root.Rotation());
        auto& box = wall.AddComponent<engine::BoxCollider>();
        box.SetSize({0.2f, 2.5f, 4.0f});
        box.SetCenter({0.0f, 1.25f, 0.0f});
        const game::DeathAnimationView death(engine::Json::ParseNode(
            R"({"forces":{"spine":[9,0.5,0],"pelvis":[9,0,0],"head":[9,0,0]},"cut_limbs":[],"cut_limbs_sound":[]})"));
        r.controller.PlayDeath(&death);
        float nearest = 1.0f;
        for (int frame = 0; frame < 60; ++frame) {
            // Checked after each frame and not just at the end, because a body could pass through
            // the wall and come back, or be thrown clear of it.
            r.d.rig.Frame();
            for (std::size_t i = 0; i < r.controller.Ragdoll.size(); ++i) {
                const auto centre = r.Body(i).GetCollider()->GetBounds().center;
                // In the wall's space the character's side is negative. A body centre 0.2 before
                // the wall's middle gives x = -0.2 and passes; one at -0.05 is inside the box and
                // fails.
                const float x = wall.GetTransform().InverseTransformPoint(centre).x;
                nearest = std::min(nearest, -x);
                EXPECT_LT(x, -0.1f) << "layer " << layer << ", body " << i << " in frame " << frame;
            }
        }
        // Guards against an empty success: some body must come within 0.3 of the wall's middle, or
        // staying out of it would say nothing.
        EXPECT_LT(nearest, 0.3f) << "the push took it to the wall on layer " << layer;
    }
}

// Where every character stands after a bot died beside the player and the rest walked on for 3 s.
std::vector<engine::Vector3> PositionsAfterADeath(BattleRig& rig) {
    // Both rigs must go through the same steps with the same times, since the caller compares the
    // two lists index by index: the bots in the rig's order, then the player.
    rig.Run(0.2);
    auto bots = rig.Bots();
    bots.front()->Hit(100000, bots.front()->Position() + engine::Vector3(0, 0, 1), nullptr, 0, "player", "x");
    rig.Run(3.0);
    std::vector<engine::Vector3> positions;
    for (const auto& bot : rig.Bots()) positions.push_back(bot->Position());
    positions.push_back(rig.Hero().Position());
    return positions;
}

// The ragdoll is the picture's alone: a drawn match, whose dead fall as ragdolls, moves every
// character exactly as the headless one does.
TEST(RagdollRig, ADrawnMatchMovesItsCharactersAsTheHeadlessOneDoes) {
    // The headless rig lives in its own scope, so its battle is gone before the drawn one sets the
    // main render device.
    std::vector<engine::Vector3> headless;
    {
        BattleRig rig;
        headless = PositionsAfterADeath(rig);
    }
    DrawnBattle d;
    ASSERT_TRUE(d.rig.ViewOf(*d.rig.Bots().front()).Animator());
    const auto drawn = PositionsAfterADeath(d.rig);
    // Shows that the dead bot really fell as a ragdoll, without which the equal positions would
    // mean little. They are compared without a tolerance, so the smallest influence of the ragdoll
    // on movement fails the test.
    EXPECT_TRUE(d.rig.ViewOf(*d.rig.Bots().front()).Animator()->RagdollEnabled());
    EXPECT_EQ(drawn, headless);
}

}  // namespace
}  // namespace battle_test
