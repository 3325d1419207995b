#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CharacterAnimatorController;

// The layers of the drawn characters' ragdolls. Their bodies meet their own floors and the walls
// that stop strikes (built walls and door posts, static), so a body thrown at a wall stops at it;
// no character, mover or gameplay ray ever touches them. The ground's layer is the characters'
// own, so each ragdoll brings its floor.
inline constexpr std::string_view RagdollLayerName = "Ragdoll";
inline constexpr std::string_view RagdollFloorLayerName = "RagdollFloor";

// The layers' numbers, named in the engine's layer set on the first call.
int RagdollLayer();
int RagdollFloorLayer();
// Makes the bodies collide with their floors and the walls only, and the floors with the bodies only.
void IsolateRagdollLayers(engine::PhysicsWorld& physics);

// The physics rig of a drawn character, on the animator's rig object: a body for each ragdoll bone
// joined to its parent's, a stump for each cuttable limb and a floor under the character. The object
// is off while the character lives, so the rig costs nothing; switched on, it takes the animated pose,
// and while it is on the bones follow the bodies, so the skinned body falls with them. A cut limb's
// bones go under the cut-limbs container, and when the ragdoll freezes with it hidden they shrink to
// nothing: the skinned body has no piece of its own to hide.
class RagdollRig final : public engine::Component {
public:
    struct Link {
        engine::Transform* Bone = nullptr;
        engine::Rigidbody* Body = nullptr;
    };

    // Parents before children.
    const std::vector<Link>& Links() const { return _links; }
    // Puts the bodies and the stumps on the bones' pose.
    void MatchBones();
    // Puts the bones on the bodies' pose.
    void FollowBodies();

protected:
    void OnEnable() override { MatchBones(); }
    void OnDisable() override;
    void LateUpdate() override { FollowBodies(); }

private:
    friend void BuildRagdollRig(engine::GameObject&, engine::Transform&, CharacterAnimatorController&);

    struct Stump {
        engine::Transform* Transform = nullptr;
        engine::Rigidbody* Body = nullptr;  // the limb's top body, where the stump sits until cut
    };
    std::vector<Link> _links;
    std::vector<Stump> _stumps;
    engine::GameObject* _cutLimbs = nullptr;
    std::vector<engine::Transform*> _limbBones;  // the top bone of each cuttable limb
};

// Builds the rig under the root for our skeleton below `skeleton` and hands it to the controller:
// its RigObject, Ragdoll in the order of the force keys, the five cuttable Limbs and their container.
void BuildRagdollRig(engine::GameObject& root, engine::Transform& skeleton, CharacterAnimatorController& controller);

}  // namespace game
