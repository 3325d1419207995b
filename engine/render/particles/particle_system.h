#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/renderer.h"

namespace engine {

// A simple particle effect: particles leave the object's position along its up axis, spread into a
// cone, live for a while and fade. Simulated in its update (headless too, from the presentation
// random stream), drawn as camera-facing quads with its material.
class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 1.0f;
        bool loop = true;
        float startLifetime = 1.0f;
        float startSpeed = 2.0f;
        float startSize = 0.3f;
        Color startColor{1, 1, 1, 1};
        // The playback speed: time in the effect runs this many times faster than the frame's.
        float simulationSpeed = 1.0f;
        int maxParticles = 256;
        float gravity = 0.0f;
        bool playOnAwake = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 20.0f;
        // Emitted at once at the start of each pass.
        int burst = 0;
        // 0 straight along up, 1 a hemisphere.
        float spread = 0.3f;
    };
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.3f;
    };

    MainModule& Main() { return _main; }
    const MainModule& Main() const { return _main; }
    EmissionModule& Emission() { return _emission; }

    // With children: the particle systems of every descendant as well.
    void Play(bool withChildren = true);
    // Stops emitting; the living particles run out their lives.
    void Stop(bool withChildren = true);
    void Clear();
    bool IsPlaying() const { return _playing; }
    // Playing, or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    void Simulate(float seconds);
    // Camera-facing quads in world space; nothing without particles.
    Drawn MeshFor(const CameraData& camera) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(int count);

    MainModule _main;
    EmissionModule _emission;
    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
