/*
 * Runs visual effects on scene objects: replays and aims particle systems, creates effect
 * instances from templates, drives a dissolve value on materials, and passes a playback speed down
 * to the effects below an object. Handles are tested before use, since what they refer to may be
 * gone. Waiting is done either in routines, for the end-of-frame start and the delayed
 * destruction, or by timers in Update. A changed speed also reaches the auto-destruct timers
 * through SpeedControl, so a faster effect ends sooner.
 */
#include "game/ui/kit/sfx_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/random.h"
#include "engine/render/resources/shader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {

namespace {

float MoveTowards(float value, float target, float step) {
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

// Draws points in a cube and keeps the first inside the unit ball, so no direction is favoured;
// normalizing any cube point would favour the corners. Very short vectors are refused before the
// division. About half of the draws pass, so 16 tries rarely run out; if they do, the result is
// straight up.
engine::Vector3 RandomUnitVector(engine::RandomSource& random) {
    for (int i = 0; i < 16; ++i) {
        const engine::Vector3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        const float length = glm::length(v);
        if (length > 1e-3f && length <= 1.0f) return v / length;
    }
    return {0.0f, 1.0f, 0.0f};
}

}  // namespace

// --- SfxController

void SfxController::Awake() {
    _defaultPosition = GetTransform().LocalPosition();
    _defaultRotation = GetTransform().LocalRotation();
    StopParticles();
}

void SfxController::StopParticles() {
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop(true);
}

void SfxController::StartParticles() {
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Play(true);
}

void SfxController::Activate(bool setTarget, const engine::Vector3& targetPosition,
                             const engine::Vector3& sourcePosition) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    StopParticles();
    StartRoutine(PlaceAndPlay(setTarget, targetPosition, sourcePosition));
}

// The vectors are taken by value because the routine resumes after Activate has returned, when
// references to its arguments could dangle. Particles start after the pose is set, so that none
// are emitted at the old place.
engine::Routine SfxController::PlaceAndPlay(bool setTarget, engine::Vector3 target, engine::Vector3 source) {
    co_await engine::EndOfFrame();
    engine::Transform& own = GetTransform();
    if (setTarget) {
        own.SetPosition(target);
        // Only the turn about the vertical axis: the effect never tilts.
        own.SetEulerAngles(Vector2Extension::RotationVector(target - source));
    } else {
        own.SetLocalPosition(_defaultPosition);
        own.SetLocalRotation(_defaultRotation);
    }
    StartParticles();
}

// On an inactive object this does nothing at all, so the object is not destroyed either.
void SfxController::Destruct() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    StopParticles();
    StartRoutine(DestroyLater());
}

engine::Routine SfxController::DestroyLater() {
    co_await engine::WaitForSeconds(DestructDelayTime);
    GetWorld().Destroy(GetGameObject());
}

// --- SfxInstanceController

void SfxInstanceController::Play() {
    // The handle is empty again after Stop, so the next Play builds a new instance; otherwise the
    // existing one is replayed.
    if (!_sfxInstance) {
        engine::GameObject* attach = AttachTransform.Get();
        engine::GameObject& instance =
            GetWorld().Instantiate(std::string(TemplateFolder) + TemplateId, attach ? &attach->GetTransform() : nullptr);
        _sfxInstance = instance;
        _sfxInstanceParticleSystem = instance.GetComponentInChildren<engine::ParticleSystem>(true);
    }
    if (engine::ParticleSystem* particles = _sfxInstanceParticleSystem.Get()) particles->Play(true);
    // Each Play restarts the countdown, so replaying in time keeps an auto-destroyed instance
    // alive.
    _destructionDelayTimer = DestructionDelay;
}

void SfxInstanceController::Play(const engine::Vector3& targetPosition, const engine::Vector3& sourcePosition) {
    Play();
    engine::GameObject* instance = _sfxInstance.Get();
    if (!instance) return;
    engine::Transform& t = instance->GetTransform();
    t.SetPosition(targetPosition);
    const engine::Vector3 direction = targetPosition - sourcePosition;
    // Aims at a point past the target on the line from the source: source (0,0,0) and target
    // (0,0,5) look at (0,0,10). When both points coincide there is no direction, and the rotation
    // stays as it was.
    if (glm::length(direction) > 1e-6f) t.LookAt(targetPosition + direction, {0.0f, 1.0f, 0.0f});
}

void SfxInstanceController::Stop() {
    if (engine::GameObject* instance = _sfxInstance.Get()) GetWorld().Destroy(*instance);
    _sfxInstance.Reset();
    _sfxInstanceParticleSystem.Reset();
}

engine::ParticleSystem::MainModule* SfxInstanceController::GetParticleMainModule() const {
    engine::ParticleSystem* particles = _sfxInstanceParticleSystem.Get();
    return particles ? &particles->Main() : nullptr;
}

void SfxInstanceController::Update() {
    if (!AutoDestruction || !_sfxInstance) return;
    if (_destructionDelayTimer <= 0.0f)
        Stop();
    else
        _destructionDelayTimer -= static_cast<float>(Time().deltaTime);
}

// --- SfxDissolveController

void SfxDissolveController::Start() {
    _instantiatedMaterials = DuplicateMaterial;
    for (const auto& handle : Renderers) {
        engine::Renderer* renderer = handle.Get();
        if (!renderer || !renderer->SharedMaterial()) continue;
        // A copy of its own, so that the shared material of every other object stays whole.
        _materials.push_back(DuplicateMaterial ? renderer->GetMaterial() : renderer->SharedMaterial());
    }
    _shaderField = engine::Shader::PropertyToID(DissolveShaderField);
    if (UsePhysics) {
        engine::RandomSource& random = engine::Random::Presentation();
        for (IImpulseBody* body : Rigidbodies) {
            if (!body) continue;
            const engine::Vector3 impulse = RandomUnitVector(random);
            const engine::Vector3 angular{random.Range(-0.1f, 0.1f), random.Range(-0.1f, 0.1f), random.Range(-0.1f, 0.1f)};
            body->AddImpulse(impulse, angular);
        }
    }
    _prepared = true;
}

void SfxDissolveController::OnEnable() {
    _delayTimer = DelayTime;
    _dissolveTimer = DissolveTime;
}

void SfxDissolveController::Update() {
    if (!_prepared) return;
    const float dt = static_cast<float>(Time().deltaTime);
    if (_delayTimer > 0.0f) {
        _delayTimer -= dt;
        return;
    }
    // Rises from 0 to 1 as the timer falls: DissolveTime 2 with 0.5 left gives 0.75. It is written
    // before the end test, so the materials have reached at least 1 when the object is destroyed.
    // A DissolveTime of 0 avoids the division.
    const float amount = DissolveTime > 0.0f ? 1.0f - _dissolveTimer / DissolveTime : 1.0f;
    for (const auto& material : _materials) material->SetFloat(_shaderField, amount);
    if (_dissolveTimer <= 0.0f)
        GetWorld().Destroy(GetGameObject());
    else
        _dissolveTimer -= dt;
}

void SfxDissolveController::OnDestroy() {
    // Copies die with their last holder; shared materials were never ours to free.
    _materials.clear();
}

// --- SfxSpeedController

void SfxSpeedController::Start() {
    for (auto* system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        _particleSystems.emplace_back(*system);
    for (auto* animator : GetGameObject().GetComponentsInChildren<engine::UiAnimator>(true)) _animators.emplace_back(*animator);
    for (auto* destruct : GetGameObject().GetComponentsInChildren<AutoDestruct>(true)) _autoDestructs.emplace_back(*destruct);
}

void SfxSpeedController::Update() {
    // Pushes Speed down only when it changed. The tolerance grows with Speed: at 100, differences
    // up to 0.0001 are ignored. _speedOld starts at 0, so the default Speed of 1 is applied on the
    // first Update.
    if (std::abs(Speed - _speedOld) <= 1e-6f * std::max(1.0f, std::abs(Speed))) return;
    for (const auto& system : _particleSystems)
        if (system) system->Main().simulationSpeed = Speed;
    for (const auto& animator : _animators)
        if (animator) animator->SetSpeed(Speed);
    for (const auto& destruct : _autoDestructs)
        if (destruct) destruct->SpeedControl = Speed;
    _speedOld = Speed;
}

// --- AutoDestruct

void AutoDestruct::Start() {
    for (engine::Transform* child : GetTransform().Children()) _children.emplace_back(child->GetGameObject());
    for (auto* system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        _particleSystems.emplace_back(*system);
    if (PlayAuto) Play();
}

void AutoDestruct::Play() {
    _stopTime = StopTime;
    _deadTime = DeadTime;
    for (const auto& child : _children)
        if (child) child->SetActive(true);
    for (const auto& system : _particleSystems)
        if (system) system->Emission().enabled = true;
    if (engine::GameObject* extra = DestroyOnStop.Get()) extra->SetActive(true);
}

// Two countdowns in scaled time, first to the end of emission and then to removal. With StopTime
// 2, DeadTime 1 and SpeedControl 2, emission ends after about 1 s and removal follows about 0.5 s
// later, which gives living particles time to run out.
void AutoDestruct::Update() {
    const float step = static_cast<float>(Time().deltaTime) * SpeedControl;
    if (_stopped) {
        _deadTime = MoveTowards(_deadTime, 0.0f, step);
        if (_deadTime <= 0.0f) StopInstant();
        return;
    }
    // At -1 or below nothing stops by itself. Stop sets 0, which passes this test, so emission
    // ends on the next Update.
    if (_stopTime <= -1.0f) return;
    _stopTime = MoveTowards(_stopTime, 0.0f, step);
    if (_stopTime > 0.0f) return;
    for (const auto& system : _particleSystems)
        if (system) system->Emission().enabled = false;
    if (engine::GameObject* extra = DestroyOnStop.Get()) extra->SetActive(false);
    _stopped = true;
}

// Skips both countdowns when called directly. Without DestroyAuto the direct children collected in
// Start are hidden, while the object itself stays.
void AutoDestruct::StopInstant() {
    if (DestroyAuto) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    for (const auto& child : _children)
        if (child) child->SetActive(false);
}

}  // namespace game
