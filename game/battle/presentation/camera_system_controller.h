#pragma once

#include <functional>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class GameManager;
class SunLightSystem;

// What the follow camera reads of the character it follows.
class ICameraFollowTarget {
public:
    virtual ~ICameraFollowTarget() = default;
    virtual engine::Vector3 FollowPosition() const = 0;
    virtual engine::Vector3 FollowForward() const = 0;
};

// What the follow camera sets on the scene's light system.
class ICameraLighting {
public:
    virtual ~ICameraLighting() = default;
    virtual void SetFogDistanceScale(float scale) = 0;
    virtual void SetShadowDistance(float distance) = 0;
    virtual void SetPointLightPosition(const engine::Vector3& position) = 0;
};

// The sun light system as the camera's lighting: its fog, its shadow's distance and its point light;
// nothing once the system is gone.
class SunLightCameraLighting final : public ICameraLighting {
public:
    explicit SunLightCameraLighting(SunLightSystem& system);
    void SetFogDistanceScale(float scale) override;
    void SetShadowDistance(float distance) override;
    void SetPointLightPosition(const engine::Vector3& position) override;

private:
    engine::Handle<SunLightSystem> _system;
};

// The battle's camera rig: a root on the ground plane at the followed character, turned to a fixed
// pitch and yaw, with the camera pulled back along its local z; it shakes on request, scales fog and
// shadow distance with the camera distance and keeps the point light just ahead of the character.
class CameraSystemController : public ControllerBase {
public:
    static constexpr float BaseDistance = 25.0f;
    static constexpr float ReducedDistance = 15.0f;
    static constexpr float BaseShadowDistance = 29.0f;

    ICameraLighting* SunLightSystem = nullptr;
    engine::Camera* LocationCamera = nullptr;
    engine::Transform* Transform = nullptr;
    engine::Transform* CameraTransform = nullptr;
    float CameraHeight = 0.75f;
    bool FollowCharacter = true;
    engine::Vector3 FollowPosition{0.0f};
    float PitchAngle = 55.0f;
    float CameraDistance = BaseDistance;
    bool Inited = false;
    // Called after each step has moved the rig: what copies the camera's view (the HUD's world
    // camera) takes it here, so that widgets following in the same late step see the frame's view.
    std::function<void()> Moved;

    // The battle controller's wiring: the game manager (may be null) and the followed character.
    void Wire(GameManager* manager, ICameraFollowTarget* character);
    void Shake(float power, float amplitude, float frequency);
    void ReduceView(bool reduce) { CameraDistance = reduce ? ReducedDistance : BaseDistance; }
    void Dispose() override { Inited = false; }

    // One frame: seconds since the last and the engine's time since start.
    void Step(float deltaTime, double timeSinceStart);

    const engine::Vector3& ShakeOffset() const { return _shakeOffset; }
    float ShakePower() const { return _shakePower; }
    float LastFogScale() const { return _lastFogScale; }

protected:
    void LateUpdate() override;

private:
    void UpdateShake(float deltaTime, double timeSinceStart);
    void UpdateFog();

    GameManager* _gameManager = nullptr;
    ICameraFollowTarget* _character = nullptr;
    float _lastFogScale = 0;
    float _shakePower = 0, _shakeAmplitude = 0, _shakeFrequency = 0;
    engine::Vector3 _shakeOffset{0.0f};
    engine::Vector3 _lastGroundPoint{0.0f};
};

}  // namespace game
