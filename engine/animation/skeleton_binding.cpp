/*
 * Poses a fixed list of bones from an animator's clips, then adjusts the result with IK. The
 * constructor records each bone's name and rest pose, and Apply starts from those stored poses on
 * every call, blends the clips of each layer over them in memory, and writes local transforms only
 * at the end. SolveLeftArm and TurnHead then work on the world positions and rotations that this
 * write produces, so they have to run after it. Bones are addressed by their index in the list,
 * with -1 meaning none for the arm and head settings.
 */
#include "engine/animation/skeleton_binding.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Depth-first, parent before children: when several objects share a name, the first one met on
// this walk wins.
Transform* FindUnder(Transform& at, std::string_view name) {
    if (at.GetGameObject().Name() == name) return &at;
    for (auto* child : at.Children())
        if (auto* found = FindUnder(*child, name)) return found;
    return nullptr;
}

float AngleBetween(const Vector3& a, const Vector3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    // Near-zero lengths would divide by almost nothing, so they count as no angle.
    if (la < 1e-6f || lb < 1e-6f) return 0;
    // Rounding can push the cosine slightly past 1, where acos returns NaN; the clamp prevents
    // that.
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// The turn taking direction `from` onto `to`; none for parallel or zero directions.
Quaternion FromTo(const Vector3& from, const Vector3& to) {
    const Vector3 axis = glm::cross(from, to);
    const float angle = AngleBetween(from, to);
    if (glm::length(axis) < 1e-6f || angle < 1e-6f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(angle, glm::normalize(axis));
}

}  // namespace

SkeletonBinding::SkeletonBinding(std::vector<Handle<GameObject>> bones) {
    for (auto& handle : bones) {
        BoneEntry bone;
        if (auto* object = handle.Get()) {
            const auto& t = object->GetTransform();
            bone.name = object->Name();
            bone.position = t.LocalPosition();
            bone.rotation = t.LocalRotation();
            bone.scale = t.LocalScale();
        }
        // A handle that is already dead still gets an entry, so bone indices match the positions
        // in the list passed in.
        bone.object = handle;
        _bones.push_back(std::move(bone));
    }
}

std::shared_ptr<SkeletonBinding> SkeletonBinding::FromHierarchy(Transform& root, const std::vector<std::string>& names) {
    std::vector<Handle<GameObject>> bones;
    for (const auto& name : names) {
        auto* bone = FindUnder(root, name);
        if (!bone) throw KeyNotFoundError("No bone \"" + name + "\" under \"" + root.GetGameObject().Name() + "\"");
        bones.emplace_back(bone->GetGameObject());
    }
    return std::make_shared<SkeletonBinding>(std::move(bones));
}

// With duplicate names the lowest index is returned.
int SkeletonBinding::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].name == name) return static_cast<int>(i);
    return -1;
}

Transform* SkeletonBinding::Bone(std::size_t index) const {
    auto* object = _bones.at(index).object.Get();
    return object ? &object->GetTransform() : nullptr;
}

void SkeletonBinding::CheckIndex(int index) const {
    // -1 passes as "none"; with 3 bones the accepted range is -1 to 2.
    if (index < -1 || index >= static_cast<int>(_bones.size()))
        throw ArgumentOutOfRangeError("Bone " + std::to_string(index) + " of " + std::to_string(_bones.size()));
}

void SkeletonBinding::SetLeftArm(int upper, int lower, int hand) {
    // All three are checked before any is stored, so a throw leaves the previous chain intact.
    CheckIndex(upper);
    CheckIndex(lower);
    CheckIndex(hand);
    _upperArm = upper, _lowerArm = lower, _hand = hand;
}

void SkeletonBinding::SetHead(int head) {
    CheckIndex(head);
    _head = head;
}

void SkeletonBinding::Apply(const Animator& animator) {
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // Blending starts from the stored rest poses and not from the scene's current transforms.
    // Otherwise each frame would build on the last one, and a bone that lost its curve would never
    // return to rest.
    std::vector<Pose> poses;
    poses.reserve(_bones.size());
    for (const auto& b : _bones) poses.push_back({b.position, b.rotation, b.scale});

    for (int layer = 0; layer < animator.LayerCount(); ++layer) {
        const auto clips = animator.LayerClips(layer);
        const float layerWeight = animator.LayerWeight(layer);
        if (clips.empty() || layerWeight <= 0) continue;
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            // Each channel blends the clips that key it; a clip without it holds the pose below.
            Pose layerPose = poses[i];
            float positionSum = 0, rotationSum = 0, scaleSum = 0;
            bool moved = false;
            for (const auto& playing : clips) {
                const auto curve = playing.clip->BoneCurves().find(_bones[i].name);
                if (curve == playing.clip->BoneCurves().end()) continue;
                moved = true;
                if (const auto p = curve->second.Position(playing.time)) {
                    // Running weighted average: dividing by the sum so far makes the order of
                    // clips irrelevant for positions and scales. Weights 0.5, 0.3 and 0.2 give mix
                    // factors 1, 0.375 and 0.2, which leaves the clips with shares of 0.5, 0.3 and
                    // 0.2. The first factor is 1, so the first keyed clip fully replaces the pose
                    // from below.
                    positionSum += playing.weight;
                    layerPose.position = glm::mix(layerPose.position, *p, playing.weight / positionSum);
                }
                if (const auto r = curve->second.Rotation(playing.time)) {
                    rotationSum += playing.weight;
                    layerPose.rotation = glm::slerp(layerPose.rotation, *r, playing.weight / rotationSum);
                }
                if (const auto s = curve->second.Scale(playing.time)) {
                    scaleSum += playing.weight;
                    layerPose.scale = glm::mix(layerPose.scale, *s, playing.weight / scaleSum);
                }
            }
            // Without a curve in this layer the bone keeps what the lower layers gave it.
            if (!moved) continue;
            poses[i].position = glm::mix(poses[i].position, layerPose.position, layerWeight);
            poses[i].rotation = glm::slerp(poses[i].rotation, layerPose.rotation, layerWeight);
            poses[i].scale = glm::mix(poses[i].scale, layerPose.scale, layerWeight);
        }
    }
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        auto* bone = Bone(i);
        if (!bone) continue;
        bone->SetLocalPosition(poses[i].position);
        bone->SetLocalRotation(poses[i].rotation);
        bone->SetLocalScale(poses[i].scale);
    }
    // The solvers read world positions, which are right only once all local transforms above are
    // written.
    SolveLeftArm(animator);
    TurnHead(animator);
}

// Two-bone IK: the elbow bends so that the upper arm and forearm reach the goal (as far as they
// can), then the whole arm turns towards it; the hand takes the goal's rotation by its weight.
void SkeletonBinding::SolveLeftArm(const Animator& animator) {
    const float weight = animator.GetIKPositionWeight(AvatarIKGoal::LeftHand);
    const float rotationWeight = animator.GetIKRotationWeight(AvatarIKGoal::LeftHand);
    if (_upperArm < 0 || _lowerArm < 0 || _hand < 0 || (weight <= 0 && rotationWeight <= 0)) return;
    auto* upper = Bone(static_cast<std::size_t>(_upperArm));
    auto* lower = Bone(static_cast<std::size_t>(_lowerArm));
    auto* hand = Bone(static_cast<std::size_t>(_hand));
    if (!upper || !lower || !hand) return;
    if (weight > 0) {
        const Vector3 a = upper->Position(), b = lower->Position(), c = hand->Position();
        // The weight moves the goal, not the angles: at 0.25 the hand aims for a point a quarter
        // of the way from its animated position to the IK position.
        const Vector3 target = glm::mix(c, animator.GetIKPosition(AvatarIKGoal::LeftHand), weight);
        const float ab = glm::length(b - a), bc = glm::length(c - b);
        if (ab > 1e-5f && bc > 1e-5f) {
            // Keeps the shoulder-to-goal distance above zero, as it is a divisor below, and just
            // short of the arm's full length. With bones of 0.3 and 0.25, a goal 0.9 away is
            // treated as 0.5499 away.
            const float at = std::clamp(glm::length(target - a), 1e-4f, ab + bc - 1e-4f);
            const float shoulderNow = AngleBetween(c - a, b - a);
            // The inner angle at the elbow, so a straight arm measures pi.
            const float elbowNow = AngleBetween(a - b, c - b);
            // Law of cosines on the triangle of upper arm, forearm and goal distance. Lengths 3, 4
            // and 5 give a shoulder cosine of 0.6, about 53 degrees, and an elbow cosine of 0,
            // which is 90 degrees.
            const float shoulderWanted =
                std::acos(std::clamp((bc * bc - ab * ab - at * at) / (-2.0f * ab * at), -1.0f, 1.0f));
            const float elbowWanted =
                std::acos(std::clamp((at * at - ab * ab - bc * bc) / (-2.0f * ab * bc), -1.0f, 1.0f));
            Vector3 bend = glm::cross(c - a, b - a);
            // A straight arm spans no plane to bend in, so the upper arm's own z axis serves as
            // the hinge.
            if (glm::length(bend) < 1e-6f) bend = upper->Rotation() * Vector3(0, 0, 1);
            bend = glm::normalize(bend);
            const Quaternion shoulder = glm::angleAxis(shoulderWanted - shoulderNow, bend);
            const Quaternion elbow = glm::angleAxis(elbowWanted - elbowNow, bend);
            // Both rotations are read before either is written, since turning the upper arm would
            // also carry along a forearm parented to it.
            const Quaternion upperBefore = upper->Rotation(), lowerBefore = lower->Rotation();
            upper->SetRotation(shoulder * upperBefore);
            // The rightmost turn applies first: the forearm bends at the elbow, then follows the
            // shoulder's turn.
            lower->SetRotation(shoulder * elbow * lowerBefore);
            // The bend only set the hand's distance from the shoulder. The hand position is read
            // again here, and one rigid turn of the arm brings it onto the line to the goal.
            const Quaternion aim = FromTo(hand->Position() - a, target - a);
            upper->SetRotation(aim * upper->Rotation());
        }
    }
    // Comes last because turning the arm may have turned the hand with it.
    if (rotationWeight > 0)
        hand->SetRotation(glm::slerp(hand->Rotation(), animator.GetIKRotation(AvatarIKGoal::LeftHand), rotationWeight));
}

void SkeletonBinding::TurnHead(const Animator& animator) {
    const float weight = std::clamp(animator.LookAtWeight(), 0.0f, 1.0f);
    if (_head < 0 || weight <= 0) return;
    auto* head = Bone(static_cast<std::size_t>(_head));
    if (!head) return;
    const Quaternion turn = FromTo(head->Forward(), animator.LookAtPosition() - head->Position());
    // Slerping from the identity scales the turn: a 90 degree turn at weight 0.5 becomes 45
    // degrees, applied in world space on top of the animated rotation.
    head->SetRotation(glm::slerp(Quaternion(1, 0, 0, 0), turn, weight) * head->Rotation());
}

}  // namespace engine
