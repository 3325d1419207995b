#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Animator;
class GameObject;
class Transform;

// The bone objects an animator poses. Each bone starts every evaluation from the rest pose it had
// when bound; the layers' clips then move the bones they have curves for (blended by the clips'
// weights, each layer over the ones below by its weight), and last the IK goals bend the left arm
// and turn the head. Bones destroyed since binding are skipped.
class SkeletonBinding {
public:
    explicit SkeletonBinding(std::vector<Handle<GameObject>> bones);
    // The named bones under root (root itself included); a missing one throws KeyNotFoundError.
    static std::shared_ptr<SkeletonBinding> FromHierarchy(Transform& root, const std::vector<std::string>& names);

    std::size_t BoneCount() const { return _bones.size(); }
    const std::string& BoneName(std::size_t index) const { return _bones.at(index).name; }
    int FindBone(std::string_view name) const;  // -1 when absent
    // Null once the bone's object is destroyed.
    Transform* Bone(std::size_t index) const;

    // The chain the left-hand goal bends and the bone the look-at turns (indices, -1 for none).
    // An index outside the bones throws ArgumentOutOfRangeError.
    void SetLeftArm(int upper, int lower, int hand);
    void SetHead(int head);

    void Apply(const Animator& animator);

private:
    struct BoneEntry {
        Handle<GameObject> object;
        std::string name;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
    };

    void CheckIndex(int index) const;
    void SolveLeftArm(const Animator& animator);
    void TurnHead(const Animator& animator);

    std::vector<BoneEntry> _bones;
    int _upperArm = -1, _lowerArm = -1, _hand = -1, _head = -1;
};

}  // namespace engine
