/*
 * Moves the battle camera rig once per late update and passes the matching fog, shadow and point
 * light settings to the lighting interface. A step does nothing until Wire has run and both
 * transforms are set. Within it the root is placed first, then shake, rotation and pull-back
 * follow, then fog and light, and Moved is called last, when the rig has its final pose for the
 * frame.
 */
#include "game/battle/presentation/camera_system_controller.h"

#include <libnoise/noisegen.h>

#include <cmath>

#include "engine/scene/transform.h"
#include "game/render/mobile_shadow.h"
#include "game/render/sun_light_system.h"
#include "engine/render/scene/light.h"

namespace game {

namespace {

// Lands exactly on the target once it is within maxDelta, so it never overshoots.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Two-dimensional gradient noise in [0, 1], 0.5 on the lattice.
float Perlin(double x, double y) {
    return static_cast<float>(0.5 + 0.5 * noise::GradientCoherentNoise3D(x, y, 0.0, 0, noise::QUALITY_STD));
}

}  // namespace

SunLightCameraLighting::SunLightCameraLighting(SunLightSystem& system) : _system(system) {}

void SunLightCameraLighting::SetFogDistanceScale(float scale) {
    if (auto* system = _system.Get()) system->SetFogDistanceScale(scale);
}

void SunLightCameraLighting::SetShadowDistance(float distance) {
    if (auto* system = _system.Get(); system && system->MobileShadow) system->MobileShadow->ShadowDistance = distance;
}

void SunLightCameraLighting::SetPointLightPosition(const engine::Vector3& position) {
    if (auto* system = _system.Get(); system && system->PointLight) system->PointLight->GetTransform().SetPosition(position);
}

// The character is not owned and must live as long as steps follow it. With null the rig stands at
// FollowPosition instead.
void CameraSystemController::Wire(GameManager* manager, ICameraFollowTarget* character) {
    _gameManager = manager;
    _character = character;
    Inited = true;
}

// The power is also the length in seconds, since it falls by the elapsed time: 0.5 shakes for half
// a second. A new call replaces a running shake.
void CameraSystemController::Shake(float power, float amplitude, float frequency) {
    _shakePower = power;
    _shakeAmplitude = amplitude;
    _shakeFrequency = frequency;
}

void CameraSystemController::LateUpdate() {
    Step(static_cast<float>(Time().deltaTime), Time().time);
}

void CameraSystemController::Step(float deltaTime, double timeSinceStart) {
    if (!Inited || !Transform || !CameraTransform) return;
    const bool following = FollowCharacter && _character;
    const engine::Vector3 ground = following ? _character->FollowPosition() : FollowPosition;
    Transform->SetPosition({ground.x, CameraHeight, ground.z});
    UpdateShake(deltaTime, timeSinceStart);
    const engine::Quaternion wanted(glm::radians(engine::Vector3(PitchAngle, 45.0f, 0.0f)));
    // The clamp stops an overshoot on long frames: a step of 0.02 s turns a fifth of the way, one
    // of 0.1 s or more all of it.
    Transform->SetRotation(glm::slerp(Transform->Rotation(), wanted, std::clamp(deltaTime * 10.0f, 0.0f, 1.0f)));
    // The shake offset has no z part, so reading z back from the shaken position does not feed the
    // shake into the easing.
    const float z = CameraTransform->LocalPosition().z;
    // The camera sits at negative z. Going from -25 to a distance of 15 with a step of 0.02 s, the
    // factor is 0.1 and z becomes -24.
    const float eased = z + (-CameraDistance - z) * std::clamp(deltaTime * 5.0f, 0.0f, 1.0f);
    CameraTransform->SetLocalPosition(engine::Vector3(0.0f, 0.0f, eased) + _shakeOffset);
    UpdateFog();
    const engine::Vector3 groundPoint(ground.x, 0.0f, ground.z);
    if (groundPoint != _lastGroundPoint) {
        _lastGroundPoint = groundPoint;
        if (SunLightSystem) {
            const engine::Vector3 forward = following ? _character->FollowForward() : engine::Vector3(0, 0, 1);
            engine::Vector3 light = ground + forward * 0.5f;
            light.y = 2.0f;
            SunLightSystem->SetPointLightPosition(light);
        }
    }
    if (Moved) Moved();
}

void CameraSystemController::UpdateShake(float deltaTime, double timeSinceStart) {
    if (_shakePower <= 0) return;
    // The step that brings the power to 0 also scales the offset to zero, so the early return
    // above leaves no offset behind.
    _shakePower = MoveTowards(_shakePower, 0.0f, deltaTime);
    const double t = timeSinceStart * _shakeFrequency * _shakePower;
    _shakeOffset = engine::Vector3(Perlin(t, 0.5) - 0.5f, Perlin(0.5, t) - 0.5f, 0.0f) * _shakeAmplitude * _shakePower;
}

// Measured against the scale last published: against the last frame's, an easing camera's small
// steps would stop the fog short of its distance.
void CameraSystemController::UpdateFog() {
    // A distance of 25 gives scale 1; the reduced 15 gives 0.6 and a shadow distance of 17.4.
    const float scale = std::abs(CameraTransform->LocalPosition().z) / BaseDistance;
    if (std::abs(scale - _lastFogScale) <= 0.001f) return;
    if (SunLightSystem) {
        SunLightSystem->SetFogDistanceScale(scale);
        SunLightSystem->SetShadowDistance(scale * BaseShadowDistance);
    }
    _lastFogScale = scale;
}

}  // namespace game
