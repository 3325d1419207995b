#pragma once

#include <deque>
#include <memory>

#include "engine/base/math.h"
#include "engine/render/scene/renderer.h"

namespace engine {

// A ribbon left behind a swung blade. While playing, each late frame samples two points of its
// object (Base and Tip, in the object's local space) and the ribbon joins the samples of the last
// Lifetime seconds (MaxSamples at most), in world space: the newest at TrailColor, fading to clear
// at its old end. A fade-out dims the whole ribbon to nothing over its time and then stops. Stopped,
// it keeps no samples and does no work.
class WeaponTrail : public Renderer {
public:
    enum class State { Stopped, Playing, Fading };

    Vector3 Base{0.0f};
    Vector3 Tip{0.0f, 0.0f, 1.0f};
    Color TrailColor{1, 1, 1, 1};
    float Lifetime = 0.25f;
    int MaxSamples = 24;

    // Starts a fresh ribbon when stopped; a fading one plays on at full strength with its samples.
    void Play();
    // Off at once: no samples, nothing drawn.
    void Stop();
    // Dims the ribbon from its present strength to nothing over `seconds`, then stops; 0 (or less)
    // stops at once. Nothing when stopped.
    void FadeOut(float seconds);

    State GetState() const { return _state; }
    bool IsPlaying() const { return _state != State::Stopped; }
    // The whole ribbon's strength: 1 while playing, falling to 0 over a fade.
    float Strength() const;
    int SampleCount() const { return static_cast<int>(_samples.size()); }

    // Ages the samples by `seconds`, drops the expired ones and samples the object's present pose.
    void Advance(float seconds);
    // Two vertices a sample, base then tip, oldest sample first; nothing with fewer than two samples.
    Drawn MeshFor(const CameraData& camera) override;

protected:
    void LateUpdate() override;
    void OnDisable() override { Stop(); }

private:
    struct Sample {
        Vector3 base;
        Vector3 tip;
        float age = 0.0f;
    };

    State _state = State::Stopped;
    std::deque<Sample> _samples;
    float _fadeFrom = 1.0f, _fadeTime = 0.0f, _fadeLeft = 0.0f;
    bool _dirty = false;
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
