/*
 * Puts a drawable, animated character together on a root object and gives the animator controller
 * what it needs from it. BuildSkinnedCharacter turns the model's skin into a bone hierarchy under
 * a "Body" object, attaches the renderer, animator and presentation, and then adds the controller
 * and its ragdoll rig. The order matters: the skeleton and rig look bones up by name, and the
 * controller takes pointers that exist only after Bind. CharacterPresentation supplies the hit
 * point, sounds and blood for that root.
 */
#include "game/battle/presentation/skinned_character.h"

#include <functional>
#include <map>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_binding.h"
#include "engine/base/errors.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/resources/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/character_looks.h"
#include "game/battle/presentation/ragdoll_rig.h"
#include "game/battle/presentation/weapon_models.h"

namespace game {

// Has to run before Animator() or Weapons() is used, as it creates what they return. Weapon sounds
// come back through PlaySound3D, so the weapon source must not be used after this component is
// gone.
void CharacterPresentation::Bind(engine::Animator& animator, std::shared_ptr<const CharacterLooks> looks) {
    _animator = std::make_unique<EngineCharacterAnimator>(animator);
    _weapons = std::make_unique<LooksWeaponSource>(GetGameObject().GetWorld(), std::move(looks),
                                                   [this](const std::string& id) { PlaySound3D(id); });
}

engine::Transform& CharacterPresentation::Root() { return GetTransform(); }

engine::Vector3 CharacterPresentation::HitPoint() const {
    // The height is measured in the root's own space, so the point follows the character's
    // position, rotation and scale.
    return GetTransform().TransformPoint({0.0f, HitHeight, 0.0f});
}

void CharacterPresentation::PlaySound3D(const std::string& id) {
    if (Sounds && !id.empty()) Sounds(id);
}

void CharacterPresentation::PlayBlood(const engine::Vector3& at, const engine::Vector3& from) {
    auto* blood = _blood.Get();
    // The particle system is made at the first blow and reused afterwards; if its object has been
    // destroyed, the handle is empty and a new one is built.
    if (!blood) {
        auto& object = GetGameObject().GetWorld().CreateGameObject("BloodSfx", &GetTransform());
        blood = &object.AddComponent<engine::ParticleSystem>();
        auto& main = blood->Main();
        main.loop = false;
        main.duration = 0.05f;
        main.startLifetime = 0.45f;
        main.startSpeed = 2.5f;
        main.startSize = 0.12f;
        main.startColor = {0.55f, 0.02f, 0.02f, 1.0f};
        main.gravity = 9.0f;
        main.maxParticles = 32;
        blood->Emission().rateOverTime = 0.0f;
        // With no steady rate, this burst is the whole spray. The cap of 32 has room for two
        // bursts alive at once, 28 particles, but not for a full third.
        blood->Emission().burst = 14;
        blood->Emission().spread = 0.6f;
        blood->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive")));
        _blood = blood;
    }
    engine::Vector3 away = at - from;
    // Dropping the height makes the direction depend only on the side the blow came from. A blow
    // along +x gives (1, 0, 0), which with up added and normalized is about (0.71, 0.71, 0), 45
    // degrees upwards. The length test below avoids normalizing a zero vector.
    away.y = 0.0f;
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    // Sprays up and away from the blow; straight up when it came from right above.
    const engine::Vector3 spray = glm::length(away) > 1e-4f ? glm::normalize(glm::normalize(away) + up) : up;
    // The rotation turns the system's local up onto the spray direction.
    blood->GetTransform().SetPositionAndRotation(at, engine::Quaternion(up, spray));
    blood->Stop(false);
    blood->Play(false);
}

SkinnedCharacter BuildSkinnedCharacter(engine::GameObject& root, std::shared_ptr<const CharacterLooks> looks) {
    // Both checks on the looks and the skeleton come before any object is created, so a failure
    // here leaves the root untouched.
    if (!looks || !looks->Model) throw engine::ArgumentNullError("a drawn character needs its looks");
    const auto& model = *looks->Model;
    if (model.skins.empty()) throw engine::FormatError("the character model \"" + model.name + "\" has no skeleton");
    const auto& skin = model.skins.front();
    auto& world = root.GetWorld();

    // The skin's joints with their parents, from the model's nodes; the first joint is the top.
    std::map<int, engine::GameObject*> bones;
    // A std::function, because the lambda calls itself for the children. Each bone takes its
    // node's local pose, so the hierarchy starts in the model's rest pose.
    const std::function<void(int, engine::Transform&)> build = [&](int index, engine::Transform& under) {
        const auto& node = model.nodes[static_cast<std::size_t>(index)];
        auto& bone = world.CreateGameObject(node.name, &under);
        bone.GetTransform().SetLocalPosition(node.position);
        bone.GetTransform().SetLocalRotation(node.rotation);
        bone.GetTransform().SetLocalScale(node.scale);
        bones[index] = &bone;
        // The walk stops at a child that is not a joint, so joints below such a node never reach
        // the map and the check further down throws for them.
        for (int child : node.children)
            if (std::find(skin.joints.begin(), skin.joints.end(), child) != skin.joints.end()) build(child, bone.GetTransform());
    };
    auto& body = world.CreateGameObject("Body", &root.GetTransform());
    // The first joint sits directly under "Body", and bone paths such as "Hips/Spine" start there.
    build(skin.joints.front(), body.GetTransform());
    std::vector<engine::Handle<engine::GameObject>> handles;
    std::vector<std::string> names;
    // Handles and names are collected in the skin's joint order, not the order of the walk,
    // because the meshes' bone indices count in that order.
    for (int joint : skin.joints) {
        const auto it = bones.find(joint);
        if (it == bones.end()) throw engine::FormatError("the character's joint " + std::to_string(joint) + " is off its skeleton");
        handles.emplace_back(it->second);
        names.push_back(model.nodes[static_cast<std::size_t>(joint)].name);
    }

    auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetBones(std::move(handles));
    // A new material for each character, so a texture set on one body does not appear on another.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Character"));
    material->name = "Body";
    renderer.SetSharedMaterial(std::move(material));

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(looks->Animator);
    auto skeleton = engine::SkeletonBinding::FromHierarchy(body.GetTransform(), names);
    // The left arm chain serves the left-hand goal and the head serves the look-at goal that the
    // presentation's animator sets.
    skeleton->SetLeftArm(skeleton->FindBone("UpperArm_L"), skeleton->FindBone("LowerArm_L"), skeleton->FindBone("Hand_L"));
    skeleton->SetHead(skeleton->FindBone("Head"));
    animator.SetSkeleton(std::move(skeleton));

    auto& presentation = root.AddComponent<CharacterPresentation>();
    presentation.Bind(animator, looks);
    auto& controller = root.AddComponent<CharacterAnimatorController>();
    // The controller gets plain pointers into the presentation, which keeps ownership of the
    // animator adapter and the weapon source.
    controller.CharacterContainer = &presentation;
    controller.Animator = &presentation.Animator();
    controller.WeaponSource = &presentation.Weapons();
    // Needs the finished bones, and throws when the skeleton lacks one that carries a body.
    BuildRagdollRig(root, body.GetTransform(), controller);
    const auto find = [&](const char* name) {
        auto* bone = body.GetTransform().Find(name);
        return bone;
    };
    controller.SpineTransform = find("Hips/Spine");
    // The hands carry no ragdoll body, so the rig has not checked for them; these two are whatever
    // Find returns.
    controller.RightHandTransform = find("Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R");
    controller.LeftHandTransform = find("Hips/Spine/Chest/UpperArm_L/LowerArm_L/Hand_L");
    // The root's objects own both components; the result only points at them.
    return {&renderer, &controller};
}

}  // namespace game
