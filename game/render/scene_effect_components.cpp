/*
 * Runs four small scene effects, each on its own. The fader and the line both use routines: the
 * fader's public calls choose a direction and Update restarts the matching routine from the stored
 * fade, while the line starts one routine for its whole life and Update redraws from the length it
 * has reached. The quad is built once in Start, and the spinner turns by frame time.
 */
#include "game/render/scene_effect_components.h"

#include <cmath>
#include <limits>

#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

// --- MaterialColorFader

std::vector<engine::Renderer*> MaterialColorFader::ChildRenderers() const {
    std::vector<engine::Renderer*> renderers;
    for (auto* child : GetTransform().Children())
        if (auto* renderer = child->GetGameObject().GetComponent<engine::Renderer>())
            renderers.push_back(renderer);
    return renderers;
}

void MaterialColorFader::SetRenderersEnabled(bool enabled) {
    for (auto* renderer : ChildRenderers())
        renderer->SetEnabled(enabled);
}

void MaterialColorFader::SetAlpha(float alpha) {
    for (auto* renderer : ChildRenderers())
        if (auto material = renderer->GetMaterial()) {
            engine::Color color = material->GetColor("_Color");
            color.a = alpha;
            material->SetColor("_Color", color);
        }
}

void MaterialColorFader::Awake() {
    SetRenderersEnabled(false);
    _finished = true;
    _fade = 0.0f;
}

// The renderers come on with the alpha they had. _fade is kept, so a call during a fade-out turns
// round from the value reached, and ShowFalse leaves the switching off to FadeOut.
void MaterialColorFader::ShowTrue() {
    SetRenderersEnabled(true);
    _show = true;
    _finished = false;
}

void MaterialColorFader::ShowFalse() {
    _show = false;
    _finished = false;
}

void MaterialColorFader::Update() {
    if (_finished)
        return;
    // Restarted each frame and resumed at the frame's end: one step a frame.
    StopRoutine(_routine);
    _routine = StartRoutine(_show ? FadeIn() : FadeOut());
}

// From 0 the steps are 0, 0.15, 0.3 and so on to about 0.9; the next, 1.05, ends the loop, so the
// alpha rests near 0.9. _fade is written only inside the loops and so stays between 0 and 1.
engine::Routine MaterialColorFader::FadeIn() {
    for (float f = _fade; f <= 1.0f; f += FadeStep) {
        _fade = f;
        SetAlpha(f);
        co_await engine::EndOfFrame();
    }
    _finished = true;
}

engine::Routine MaterialColorFader::FadeOut() {
    for (float f = _fade; f >= 0.0f; f -= FadeStep) {
        _fade = f;
        SetAlpha(f);
        co_await engine::EndOfFrame();
    }
    SetRenderersEnabled(false);
    _finished = true;
}

// --- QuadRender

void QuadRender::Start() {
    if (!_quad) {
        _quad = std::make_shared<engine::Mesh>();
        _quad->name = "quad";
        _quad->SetVertices({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}});
        const std::vector<std::uint32_t> triangles{0, 1, 2, 2, 1, 3};
        // The same two triangles are listed once for each layer, so the materials below must keep
        // the order clear, border, zone.
        _quad->SetSubMeshes({triangles, triangles, triangles});
        // As large as a float allows: no frustum ever leaves the quad out.
        const float huge = std::numeric_limits<float>::max();
        _quad->SetBounds(engine::Bounds{{0, 0, 0}, {huge, huge, huge}});
    }
    GetGameObject().SetLayer(Layer);
    SetSharedMaterials({ClearMaterial, BorderMaterial, ZoneMaterial});
}

engine::Renderer::Drawn QuadRender::MeshFor(const engine::CameraData&) {
    if (!_quad)
        return {};
    return {_quad, engine::Matrix4(1.0f)};
}

// --- Rotate

void Rotate::Start() { _angles = GetTransform().EulerAngles(); }

// The angles are kept here and not read back from the transform, so a rotation set elsewhere after
// Start is overwritten. A frame of 0.02 s adds 2 degrees.
void Rotate::Update() {
    _angles.y += DegreesPerSecond * static_cast<float>(Time().deltaTime);
    GetTransform().SetEulerAngles(_angles);
}

// --- ShiftingEffectLine

const std::vector<engine::Color>& ShiftingEffectLine::Colors() {
    static const std::vector<engine::Color> colors = {
        {1, 0, 0, 1}, {1, 0.92156863f, 0.015686275f, 1}, {1, 0, 1, 1}, {0, 1, 0, 1}, {0, 0.6f, 1, 1}, {1, 0.5f, 0, 1}};
    return colors;
}

void ShiftingEffectLine::Awake() {
    auto* line = _lineRenderer.Get();
    if (!line)
        return;
    line->SetPositions(std::vector<engine::Vector3>(2, GetTransform().Position()));
    line->SetEnabled(false);
    line->SetSortingLayerName("Effects");
    line->SetSortingOrder(10000);
    line->Normal = {0, 0, 1};
    const auto& colors = Colors();
    const auto pick = engine::Random::Presentation().Range(0, static_cast<std::int32_t>(colors.size()));
    line->LineColor = colors[static_cast<std::size_t>(pick)];
    line->Width = 30.0f * GetTransform().LossyScale().x;
}

void ShiftingEffectLine::Start() { StartRoutine(Cycle()); }

// With _length 200 the line grows by 30 a frame from 0 to 180, goes to 200, holds for 0.8 s, then
// shrinks through 160, 120, 80 and 40 to 0. While it shrinks _reposition is false, so the
// particles stay where the tip last was.
engine::Routine ShiftingEffectLine::Cycle() {
    if (auto* particles = _particleSystem.Get())
        particles->Play();
    _reposition = true;
    for (float i = 0.0f; i < 1.0f; i += 0.15f) {
        _currentLength = _length * i;
        co_await engine::EndOfFrame();
    }
    _currentLength = _length;
    co_await engine::WaitForSeconds(0.8);
    _reposition = false;
    for (float j = 0.0f; j < 1.0f; j += 0.2f) {
        _currentLength = _length * (1.0f - j);
        co_await engine::EndOfFrame();
    }
    _currentLength = 0.0f;
}

std::vector<engine::Vector3> ShiftingEffectLine::Points(float length, double time) const {
    const float ratio = _length != 0.0f ? length / _length : 0.0f;
    // 12 points at full length, 7 at half and never fewer than 2, which keeps count - 1 below from
    // being zero.
    const int count = std::max(2, static_cast<int>(std::nearbyint(2.0f + 10.0f * ratio)));
    // Scales y back to the full length, so the wave has the same number of turns however short the
    // line is. Near zero length the division is avoided.
    const float g = std::abs(length) < 1e-6f ? std::numeric_limits<float>::max() : _length / length;
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float y = length / static_cast<float>(count - 1) * static_cast<float>(k);
        // Zero at both ends, which pins them to the axis, and greatest in the middle: at length
        // 200 it is 100 there, so the swing reaches the full amplitude.
        const float tent = length / 2.0f - std::abs(length / 2.0f - y);
        const float wave = std::sin(g * y * freq + static_cast<float>(time) * speed);
        points.push_back(GetTransform().TransformPoint({tent / 100.0f * wave * amplitude, y, 0.0f}));
    }
    return points;
}

void ShiftingEffectLine::Update() {
    auto* line = _lineRenderer.Get();
    if (!line)
        return;
    auto points = Points(_currentLength, Time().realtimeSinceStartup);
    // The tip is the last point, read before the points are moved into the line below.
    if (_reposition)
        if (auto* particles = _particleSystem.Get())
            particles->GetTransform().SetPosition({points.back().x, points.back().y, 10.0f});
    line->SetPositions(std::move(points));
    line->SetEnabled(true);
}

}  // namespace game
