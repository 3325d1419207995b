#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/clip_player.h"

namespace game {

class AutoDestruct;

// A particle effect on a weapon or body, replayed on demand and aimed from a source to a target.
class SfxController : public engine::Component {
public:
    engine::Handle<engine::ParticleSystem> Particles;
    float DestructDelayTime = 0.0f;

    // Only while its object is active: stops, then at the end of the frame places and replays.
    void Activate(bool setTarget, const engine::Vector3& targetPosition, const engine::Vector3& sourcePosition);
    void Destruct();

    virtual void StopParticles();
    virtual void StartParticles();

protected:
    void Awake() override;
    void OnEnable() override { StopParticles(); }

private:
    engine::Routine PlaceAndPlay(bool setTarget, engine::Vector3 target, engine::Vector3 source);
    engine::Routine DestroyLater();

    engine::Vector3 _defaultPosition{0.0f};
    engine::Quaternion _defaultRotation{1, 0, 0, 0};
};

// An effect loaded by name on first use, kept under its attach point and replayed.
class SfxInstanceController : public engine::Component {
public:
    static constexpr const char* TemplateFolder = "Prefabs/LocationScreen/Sfx/PooledPrefabs/";

    std::string TemplateId;
    engine::Handle<engine::GameObject> AttachTransform;
    bool AutoDestruction = false;
    float DestructionDelay = 0.0f;

    // KeyNotFoundError for a TemplateId that names no object template.
    void Play();
    void Play(const engine::Vector3& targetPosition, const engine::Vector3& sourcePosition);
    void Stop();
    // None before the first Play.
    engine::ParticleSystem::MainModule* GetParticleMainModule() const;
    engine::GameObject* Instance() const { return _sfxInstance.Get(); }

protected:
    void Update() override;
    void OnDestroy() override { Stop(); }

private:
    engine::Handle<engine::GameObject> _sfxInstance;
    engine::Handle<engine::ParticleSystem> _sfxInstanceParticleSystem;
    float _destructionDelayTimer = 0.0f;
};

// What a dissolving object pushes apart; a physics body's adapter implements it.
class IImpulseBody {
public:
    virtual ~IImpulseBody() = default;
    virtual void AddImpulse(const engine::Vector3& impulse, const engine::Vector3& angularImpulse) = 0;
};

// Dissolves its object's renderers over DissolveTime after DelayTime, then destroys the object.
class SfxDissolveController : public engine::Component {
public:
    std::vector<engine::Handle<engine::Renderer>> Renderers;
    float DelayTime = 0.0f;
    float DissolveTime = 1.0f;
    std::string DissolveShaderField = "_Dissolve";
    bool DuplicateMaterial = true;
    bool UsePhysics = true;
    std::vector<IImpulseBody*> Rigidbodies;  // non-owning: bodies of the same object

    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return _materials; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<engine::Material>> _materials;
    float _delayTimer = 0.0f;
    float _dissolveTimer = 0.0f;
    bool _instantiatedMaterials = false;
    int _shaderField = 0;
    bool _prepared = false;
};

// A playback-speed knob for every particle system, animator and auto-destruct under its object.
class SfxSpeedController : public engine::Component {
public:
    float Speed = 1.0f;
    void ChangeSpeed(float speed) { Speed = speed; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Handle<engine::ParticleSystem>> _particleSystems;
    std::vector<engine::Handle<engine::UiAnimator>> _animators;
    std::vector<engine::Handle<AutoDestruct>> _autoDestructs;
    float _speedOld = 0.0f;
};

// Stops an effect's emission after StopTime and removes it DeadTime later.
class AutoDestruct : public engine::Component {
public:
    bool PlayAuto = true;
    bool DestroyAuto = true;
    // -1: never stops by itself.
    float StopTime = -1.0f;
    float DeadTime = 0.0f;
    engine::Handle<engine::GameObject> DestroyOnStop;
    float SpeedControl = 1.0f;

    void Play();
    void Stop() { _stopTime = 0.0f; }
    void StopInstant();
    void SetStopTime(float time) { StopTime = _stopTime = time; }
    float CurrentDeadTime() const { return _deadTime; }
    bool Stopped() const { return _stopped; }

protected:
    void Start() override;
    void Update() override;

private:
    bool _stopped = false;
    float _stopTime = -1.0f;
    float _deadTime = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> _children;
    std::vector<engine::Handle<engine::ParticleSystem>> _particleSystems;
};

}  // namespace game
