/*
 * Builds and runs the physics bodies that take over a character's skeleton. BuildRagdollRig
 * creates the bodies, joints, floor and stumps under a switched-off object and gives them to the
 * animator controller. Switching the object on copies the bones' pose to the bodies; from then on
 * the copy runs the other way in each late update. The constant tables refer to one another by row
 * number, so they have to change together.
 */
#include "game/battle/presentation/ragdoll_rig.h"

#include <array>
#include <string>

#include "engine/base/errors.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/core/attack_layer.h"

namespace game {

namespace {

// One body of the rig on a bone of our skeleton, in the order of the animator's force keys. Boxes
// span the bone's part of the model in the bone's space; the masses keep the death views' pushes
// (a velocity of force × mass) near the forces themselves.
struct BodySpec {
    // Path below the skeleton transform, as Find takes it; a bone that is not found stops the
    // build with a FormatError.
    const char* Bone;
    int Parent;  // index in this table, -1 for the pelvis
    engine::Vector3 Center, Size;
    // Swing and Twist limit the joint to the parent. The pelvis row has zeros there because it
    // gets no joint.
    float Mass, Swing, Twist;
};

// Parent, LimbTops and ParentsFirst all hold row numbers of this table. Row 4, the lower left arm,
// names row 3, the upper arm, which names row 1, the spine, which names row 2, the pelvis. Moving
// a row means renumbering all three.
constexpr std::array<BodySpec, 11> Bodies = {{
    {"Hips/Spine/Chest/Neck/Head", 1, {0.0f, 0.13f, 0.0f}, {0.24f, 0.26f, 0.24f}, 0.5f, 40.0f, 30.0f},
    {"Hips/Spine", 2, {0.0f, 0.2f, 0.0f}, {0.4f, 0.44f, 0.22f}, 1.0f, 30.0f, 20.0f},
    {"Hips", -1, {0.0f, 0.0f, 0.0f}, {0.34f, 0.18f, 0.2f}, 1.0f, 0.0f, 0.0f},
    {"Hips/Spine/Chest/UpperArm_L", 1, {0.0f, -0.14f, 0.0f}, {0.12f, 0.28f, 0.12f}, 0.3f, 80.0f, 40.0f},
    {"Hips/Spine/Chest/UpperArm_L/LowerArm_L", 3, {0.0f, -0.17f, 0.0f}, {0.1f, 0.32f, 0.1f}, 0.2f, 90.0f, 10.0f},
    {"Hips/Spine/Chest/UpperArm_R", 1, {0.0f, -0.14f, 0.0f}, {0.12f, 0.28f, 0.12f}, 0.3f, 80.0f, 40.0f},
    {"Hips/Spine/Chest/UpperArm_R/LowerArm_R", 5, {0.0f, -0.17f, 0.0f}, {0.1f, 0.32f, 0.1f}, 0.2f, 90.0f, 10.0f},
    {"Hips/UpperLeg_L", 2, {0.0f, -0.21f, 0.0f}, {0.14f, 0.4f, 0.14f}, 0.6f, 60.0f, 20.0f},
    {"Hips/UpperLeg_L/LowerLeg_L", 7, {0.0f, -0.23f, 0.0f}, {0.12f, 0.44f, 0.12f}, 0.4f, 80.0f, 5.0f},
    {"Hips/UpperLeg_R", 2, {0.0f, -0.21f, 0.0f}, {0.14f, 0.4f, 0.14f}, 0.6f, 60.0f, 20.0f},
    {"Hips/UpperLeg_R/LowerLeg_R", 9, {0.0f, -0.23f, 0.0f}, {0.12f, 0.44f, 0.12f}, 0.4f, 80.0f, 5.0f},
}};

// The top body of each cuttable limb (head, left arm, right arm, left leg, right leg).
constexpr std::array<int, 5> LimbTops = {0, 3, 5, 7, 9};
// The table's bodies with parents before children: the order the bones are posed in.
constexpr std::array<int, 11> ParentsFirst = {2, 1, 0, 3, 4, 5, 6, 7, 8, 9, 10};

engine::GameObject& RigPart(engine::GameObject& parent, const std::string& name, int layer) {
    auto& part = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    part.SetLayer(layer);
    return part;
}

}  // namespace

int RagdollLayer() { return NamedLayer(10, RagdollLayerName); }
int RagdollFloorLayer() { return NamedLayer(11, RagdollFloorLayerName); }

// Goes through every layer so that no pair keeps an earlier setting. The bodies' own layer is
// ignored too, so limbs pass through each other and through other ragdolls. Both calls leave the
// pair of bodies and floor colliding, so their order does not matter.
void IsolateRagdollLayers(engine::PhysicsWorld& physics) {
    const int bodies = RagdollLayer(), floor = RagdollFloorLayer(), walls = AttackColliderLayer();
    const int still = StaticWorldLayer();
    for (int layer = 0; layer < engine::Layers::Count; ++layer) {
        physics.IgnoreLayerCollision(bodies, layer, layer != floor && layer != walls && layer != still);
        physics.IgnoreLayerCollision(floor, layer, layer != bodies);
    }
}

void RagdollRig::MatchBones() {
    for (const auto& link : _links)
        link.Body->GetTransform().SetPositionAndRotation(link.Bone->Position(), link.Bone->Rotation());
    // Runs after the bodies are placed, because a stump copies the pose its limb's top body has
    // just been given.
    for (const auto& stump : _stumps)
        stump.Transform->SetPositionAndRotation(stump.Body->GetTransform().Position(), stump.Body->GetTransform().Rotation());
}

void RagdollRig::FollowBodies() {
    // Setting a parent bone's world pose carries its children along, so each child has to be
    // written after its parent to end on its own body. Bones without a body, such as the chest and
    // neck, simply ride with the bone above them.
    for (const auto& link : _links) {
        const auto& body = link.Body->GetTransform();
        link.Bone->SetPositionAndRotation(body.Position(), body.Rotation());
    }
}

void RagdollRig::OnDisable() {
    // Acts only when the cut limbs are hidden; while their container is active the pieces keep
    // their size.
    if (!_cutLimbs || _cutLimbs->ActiveSelf()) return;
    // A bone counts as cut when it hangs directly under the container; limbs still on the skeleton
    // are left alone.
    for (auto* bone : _limbBones)
        if (bone->Parent() == &_cutLimbs->GetTransform()) bone->SetLocalScale(engine::Vector3(0.0f));
}

void BuildRagdollRig(engine::GameObject& root, engine::Transform& skeleton, CharacterAnimatorController& controller) {
    auto& world = root.GetWorld();
    IsolateRagdollLayers(engine::PhysicsWorld::Of(world));
    const int layer = RagdollLayer();

    // Off before anything is added: no body enters the physics while the character lives.
    auto& rigObject = world.CreateGameObject("Ragdoll", &root.GetTransform());
    rigObject.SetActive(false);
    auto& rig = rigObject.AddComponent<RagdollRig>();
    auto& floor = RigPart(rigObject, "RagdollFloor", RagdollFloorLayer()).AddComponent<engine::BoxCollider>();
    floor.SetSize({8.0f, 0.2f, 8.0f});
    // With a height of 0.2 centred at -0.1, the box reaches from -0.2 to 0, so its top lies level
    // with the rig's origin.
    floor.SetCenter({0.0f, -0.1f, 0.0f});

    std::array<engine::Rigidbody*, Bodies.size()> bodies{};
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        const auto& spec = Bodies[i];
        auto* bone = skeleton.Find(spec.Bone);
        if (!bone) throw engine::FormatError(std::string("the character's skeleton has no bone ") + spec.Bone);
        auto& part = RigPart(rigObject, CharacterAnimatorController::RagdollForceKeys()[i], layer);
        auto& body = part.AddComponent<engine::Rigidbody>();
        body.SetMass(spec.Mass);
        // Kinematic and without gravity, the bodies stay where MatchBones puts them until they are
        // released.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& box = part.AddComponent<engine::BoxCollider>();
        box.SetSize(spec.Size);
        box.SetCenter(spec.Center);
        bodies[i] = &body;
        rig._links.push_back({bone, &body});
    }
    // A second pass, since a row may name a parent further down: the head in row 0 is joined to
    // the spine in row 1, whose body must exist by then.
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        const auto& spec = Bodies[i];
        if (spec.Parent < 0) continue;
        auto& joint = bodies[i]->GetGameObject().AddComponent<engine::CharacterJoint>();
        // The axis is local y, the direction in which the arm and leg boxes are longest.
        joint.SetAxis({0.0f, 1.0f, 0.0f});
        joint.SetLimits(spec.Swing, spec.Twist);
        joint.SetConnectedBody(bodies[static_cast<std::size_t>(spec.Parent)]);
    }
    // The copy keeps the table's order, which LimbTops indexes below, while the links themselves
    // are reordered to pelvis, spine, head and then the limbs for FollowBodies.
    const std::vector<RagdollRig::Link> tableOrder = rig._links;
    rig._links.clear();
    for (int i : ParentsFirst) rig._links.push_back(tableOrder[static_cast<std::size_t>(i)]);

    // A cut limb's joint holds it to its stump instead of the body, and the stump flies off with it;
    // its bones leave the skeleton for the cut-limbs container.
    auto& cutLimbs = world.CreateGameObject("CutLimbs", &root.GetTransform());
    rig._cutLimbs = &cutLimbs;
    for (int top : LimbTops) {
        auto* limbBody = bodies[static_cast<std::size_t>(top)];
        auto& stump = RigPart(rigObject, "Stump_" + limbBody->GetGameObject().Name(), layer);
        auto& stumpBody = stump.AddComponent<engine::Rigidbody>();
        stumpBody.SetMass(0.2f);
        stumpBody.SetIsKinematic(true);
        stumpBody.SetUseGravity(false);
        auto& sphere = stump.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(0.05f);
        // Off for now, so the stump does not collide while it sits inside the limb's own box.
        sphere.SetEnabled(false);
        rig._stumps.push_back({&stump.GetTransform(), limbBody});
        auto* bone = tableOrder[static_cast<std::size_t>(top)].Bone;
        rig._limbBones.push_back(bone);

        CharacterRagdollLimb limb;
        // Present for each limb, because the joint loop has already run and no row in LimbTops is
        // the pelvis.
        limb.MainLimbJoint = limbBody->GetGameObject().GetComponent<engine::CharacterJoint>();
        limb.CutLimbTransform = bone;
        limb.CutLimbRigidbody = &stumpBody;
        limb.CutLimbCollider = &sphere;
        controller.Limbs.push_back(std::move(limb));
    }

    // Matches the rig object, which was switched off above.
    controller.RigActive = false;
    controller.RigObject = &rigObject;
    controller.CutLimbsContainer = &cutLimbs;
    // Stays in table order, unlike the reordered links, so entry i belongs to force key i.
    controller.Ragdoll.assign(bodies.begin(), bodies.end());
}

}  // namespace game
