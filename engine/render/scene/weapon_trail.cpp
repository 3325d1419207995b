/*
 * Records the world positions of a base and a tip point at each advance and draws them as a strip
 * of quads that grows fainter with age. Play, Stop and FadeOut switch the state, and Advance ages,
 * drops and adds samples unless stopped. Changes only set a dirty flag; MeshFor rebuilds the mesh
 * when it is set, so several cameras in one frame share one upload.
 */
#include "engine/render/scene/weapon_trail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/transform.h"

namespace engine {

void WeaponTrail::Play() {
    // Playing again during a fade keeps the samples, so the trail carries on at full strength.
    if (_state == State::Stopped) _samples.clear();
    _state = State::Playing;
    _dirty = true;
}

void WeaponTrail::Stop() {
    _state = State::Stopped;
    _samples.clear();
    _dirty = true;
}

void WeaponTrail::FadeOut(float seconds) {
    if (_state == State::Stopped) return;
    // Not "<= 0": a NaN time stops too.
    if (!(seconds > 0.0f)) {
        Stop();
        return;
    }
    // Read before the fade times are overwritten, since Strength() uses them. A new fade started
    // at half strength goes on from 0.5 and does not jump back to 1.
    _fadeFrom = Strength();
    _fadeTime = _fadeLeft = seconds;
    _state = State::Fading;
    _dirty = true;
}

float WeaponTrail::Strength() const {
    switch (_state) {
        case State::Stopped: return 0.0f;
        case State::Playing: return 1.0f;
        case State::Fading: return _fadeFrom * std::clamp(_fadeLeft / _fadeTime, 0.0f, 1.0f);
    }
    return 0.0f;
}

void WeaponTrail::LateUpdate() {
    if (_state != State::Stopped) Advance(static_cast<float>(Time().deltaTime));
}

void WeaponTrail::Advance(float seconds) {
    if (_state == State::Stopped) return;
    if (_state == State::Fading) {
        _fadeLeft -= seconds;
        if (_fadeLeft <= 0.0f) {
            Stop();
            return;
        }
    }
    // Ageing comes before the new sample is added, so that one starts at 0 and the oldest stays in
    // front, where dropping begins.
    for (Sample& s : _samples) s.age += seconds;
    while (!_samples.empty() && _samples.front().age > Lifetime) _samples.pop_front();
    const Transform& own = GetTransform();
    // Stored in world space, which is why MeshFor returns an identity matrix.
    _samples.push_back({own.TransformPoint(Base), own.TransformPoint(Tip), 0.0f});
    while (static_cast<int>(_samples.size()) > std::max(MaxSamples, 2)) _samples.pop_front();
    _dirty = true;
}

Renderer::Drawn WeaponTrail::MeshFor(const CameraData&) {
    if (_samples.size() < 2) return {};
    if (_dirty) {
        const std::size_t count = _samples.size();
        std::vector<Vector3> vertices;
        std::vector<Color> colors;
        std::vector<Vector2> uvs;
        std::vector<std::uint32_t> indices;
        vertices.reserve(count * 2);
        colors.reserve(count * 2);
        uvs.reserve(count * 2);
        indices.reserve((count - 1) * 6);
        const float strength = Strength();
        // Keeps the division below defined when Lifetime is 0.
        const float lifetime = std::max(Lifetime, 1e-4f);
        for (std::size_t i = 0; i < count; ++i) {
            const Sample& s = _samples[i];
            Color color = TrailColor;
            color.a *= strength * std::clamp(1.0f - s.age / lifetime, 0.0f, 1.0f);
            // Five samples give 0, 0.25, 0.5, 0.75 and 1, oldest first. The early return for fewer
            // than two keeps the divisor above zero.
            const float u = static_cast<float>(i) / static_cast<float>(count - 1);
            vertices.push_back(s.base);
            vertices.push_back(s.tip);
            uvs.push_back({u, 0.0f});
            uvs.push_back({u, 1.0f});
            colors.push_back(color);
            colors.push_back(color);
            if (i + 1 < count) {
                const auto k = static_cast<std::uint32_t>(i * 2);
                // Sample i owns vertices 2i (base) and 2i + 1 (tip): for i = 1 the triangles are
                // 2, 4, 3 and 3, 4, 5.
                indices.insert(indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
            }
        }
        UploadDynamicMesh(_mesh, std::move(vertices), std::move(uvs), std::move(colors), std::move(indices));
        _dirty = false;
    }
    return {_mesh, Matrix4(1.0f)};
}

}  // namespace engine
