#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/base/math.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/line_renderer.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace game {

// Fades the "_Color" alpha of its direct children's own materials in or out, one step of 0.15 a frame.
class MaterialColorFader : public engine::Component {
public:
    static constexpr float FadeStep = 0.15f;

    // Meant for scene events.
    void ShowTrue();
    void ShowFalse();

    bool Finished() const { return _finished; }
    float FadeAmount() const { return _fade; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Renderer*> ChildRenderers() const;
    void SetRenderersEnabled(bool enabled);
    void SetAlpha(float alpha);
    engine::Routine FadeIn();
    engine::Routine FadeOut();

    bool _show = false;
    bool _finished = true;
    float _fade = 0.0f;
    engine::RoutineHandle _routine;
};

// Three full-screen layers of one quad every frame: clear, border, zone. The quad is never culled.
class QuadRender : public engine::Renderer {
public:
    static constexpr int Layer = 28;

    std::shared_ptr<engine::Material> ClearMaterial;
    std::shared_ptr<engine::Material> BorderMaterial;
    std::shared_ptr<engine::Material> ZoneMaterial;

    // The quad, once made: one copy of its two triangles per layer, drawn in layer order.
    const std::shared_ptr<engine::Mesh>& Quad() const { return _quad; }
    Drawn MeshFor(const engine::CameraData& camera) override;

protected:
    void Start() override;
    void OnDestroy() override { _quad.reset(); }

private:
    std::shared_ptr<engine::Mesh> _quad;
};

// Spins its object about y at 100 degrees a second.
class Rotate : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 100.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 _angles{0.0f};
};

// A wavy line that grows, holds and shrinks once, with a particle effect travelling at its tip.
class ShiftingEffectLine : public engine::Component {
public:
    float speed = 20.0f;
    float freq = 0.4f;
    float amplitude = 25.0f;
    float _length = 200.0f;
    int _vertexCount = 0;
    engine::Handle<engine::LineRenderer> _lineRenderer;
    engine::Handle<engine::ParticleSystem> _particleSystem;

    static const std::vector<engine::Color>& Colors();

    float CurrentLength() const { return _currentLength; }
    void SetCurrentLength(float length) { _currentLength = length; }
    bool Repositioning() const { return _reposition; }
    // The line's points at a length and a time since start, in world space.
    std::vector<engine::Vector3> Points(float length, double time) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Cycle();

    float _currentLength = 0.0f;
    bool _reposition = false;
};

// Holds three curves for tuning in a scene; it does nothing.
class ThingWithAnimationCurve : public engine::Component {
public:
    engine::AnimationCurve EvilGlowingEyeAlpha;
    engine::AnimationCurve HairLossOverTime;
    engine::AnimationCurve RootMotion;
};

}  // namespace game
