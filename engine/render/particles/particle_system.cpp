/*
 * Keeps a list of particles on the CPU and turns it into a mesh of quads when asked to draw.
 * Update passes the frame time to Simulate, which moves and ages the living particles, drops the
 * expired ones and then, while playing, adds new ones through Emit. MeshFor reads the same list
 * and rebuilds the quads for the camera it is given. Play and Stop switch emission without
 * touching particles already born.
 */
#include "engine/render/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

void ParticleSystem::Awake() {
    if (_main.playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    const std::vector<ParticleSystem*> systems =
        withChildren ? GetGameObject().GetComponentsInChildren<ParticleSystem>(true) : std::vector<ParticleSystem*>{this};
    for (ParticleSystem* system : systems) {
        // A system that is already playing is skipped, so a second Play neither rewinds its time
        // nor fires another burst.
        if (system->_playing) continue;
        system->_playing = true;
        system->_time = 0.0f;
        system->_emitDebt = 0.0f;
        if (system->_emission.enabled) system->Emit(system->_emission.burst);
    }
}

void ParticleSystem::Stop(bool withChildren) {
    const std::vector<ParticleSystem*> systems =
        withChildren ? GetGameObject().GetComponentsInChildren<ParticleSystem>(true) : std::vector<ParticleSystem*>{this};
    for (ParticleSystem* system : systems) system->_playing = false;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Update() { Simulate(static_cast<float>(Time().deltaTime)); }

void ParticleSystem::Emit(int count) {
    RandomSource& random = Random::Presentation();
    const Transform& own = GetTransform();
    const Vector3 up = own.Up();
    // Particles beyond maxParticles are dropped, not postponed: Simulate has already taken the
    // full count off _emitDebt.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _main.maxParticles; ++i) {
        const Vector3 jitter{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        Vector3 direction = up + jitter * _emission.spread;
        const float length = glm::length(direction);
        // Jitter can cancel up exactly; falling back to up avoids dividing by zero.
        direction = length > 0.0f ? direction / length : up;
        Particle p;
        p.position = own.Position();
        p.velocity = direction * _main.startSpeed * random.Range(0.7f, 1.0f);
        // The lower bound keeps the division by lifetime in MeshFor defined.
        p.lifetime = std::max(0.01f, _main.startLifetime * random.Range(0.8f, 1.0f));
        p.size = _main.startSize;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = seconds * _main.simulationSpeed;
    if (dt <= 0.0f) return;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= _main.gravity * dt;
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
    // Tested only after the particles have moved and expired, so those left over from a stopped
    // system still finish their lives.
    if (!_playing) return;
    _time += dt;
    if (_emission.enabled) {
        // Carries the fraction of a particle between steps: at rate 20 and dt 0.016 each step adds
        // 0.32, so the fourth reaches 1.28, emits one and keeps 0.28.
        _emitDebt += _emission.rateOverTime * dt;
        const int count = static_cast<int>(std::floor(_emitDebt));
        _emitDebt -= static_cast<float>(count);
        Emit(count);
    }
    if (_time >= _main.duration) {
        if (_main.loop) {
            // Keeps the overshoot so that passes do not drift: with duration 1, a time of 1.05
            // becomes 0.05. The minimum guards fmod against a zero duration.
            _time = std::fmod(_time, std::max(_main.duration, 1e-3f));
            if (_emission.enabled) Emit(_emission.burst);
        } else {
            _playing = false;
        }
    }
}

Renderer::Drawn ParticleSystem::MeshFor(const CameraData& camera) {
    if (_particles.empty()) return {};
    // The camera's right and up in world space face every quad to it.
    const Matrix4& view = camera.view;
    // The matrix is indexed column first, so these are the first two rows of its rotation part.
    const Vector3 right{view[0][0], view[1][0], view[2][0]};
    const Vector3 up{view[0][1], view[1][1], view[2][1]};
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(_particles.size() * 4);
    for (const Particle& p : _particles) {
        const float life = std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        Color c = _main.startColor;
        c.a *= life;
        const float half = p.size * 0.5f;
        // Index of this quad's first corner, taken before the corners are added. The second
        // particle has k = 4 and triangles 4, 5, 6 and 4, 6, 7.
        const auto k = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(p.position + (-right - up) * half);
        vertices.push_back(p.position + (right - up) * half);
        vertices.push_back(p.position + (right + up) * half);
        vertices.push_back(p.position + (-right + up) * half);
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        colors.insert(colors.end(), {c, c, c, c});
        indices.insert(indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    UploadDynamicMesh(_mesh, std::move(vertices), std::move(uvs), std::move(colors), std::move(indices));
    // The vertices are already in world space, hence the identity matrix.
    return {_mesh, Matrix4(1.0f)};
}

}  // namespace engine
