#pragma once

#include "engine/base/math.h"
#include "engine/render/scene/light.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace game {

// The wave shapes of the wind, per component of a four-vector.
engine::Vector4 TriangleWave(const engine::Vector4& x);  // |2x|: the vector form has no wrap
engine::Vector4 SmoothCurve(const engine::Vector4& x);   // x² (3 − 2x)
engine::Vector4 SmoothTriangleWave(const engine::Vector4& x);
// The single-value forms, which wrap: |2 fmod(x + 0.5, 1) − 1|.
float TriangleWave(float x);
float SmoothTriangleWave(float x);

// Feeds the foliage and grass shaders their wind: clocks, oscillation, direction and strength.
class FoliageController : public engine::Component {
public:
    engine::Vector4 Wind{0.85f, 0.075f, 0.4f, 1.0f};  // direction (xyz) and strength (w)
    bool SyncWindDir = false;
    float WindFrequency = 0.25f;
    float WaveSizeFoliageShader = 10.0f;
    float LeafTurbulenceFoliageShader = 4.0f;
    float WindJitterScaleForGrassshader = 0.15f;
    float WindMultiplierForGrassshader = 1.0f;
    float WindJitterFrequencyForGrassshader = 0.25f;
    float WaveSizeForGrassshader = 1.0f;
    float DetailDistanceForGrassShader = 40.0f;
    engine::Color GrassTint{0.5f, 0.5f, 0.5f, 1.0f};

    static constexpr float FrequencyStep = 0.05f;

    // One wind step of that length; the scene calls it when settings are edited.
    void WindStep(float stepTime);
    void SyncFrequencies();

    float CurrentWindFrequency() const { return _windFrequency; }
    float CurrentJitterFrequency() const { return _jitterFrequency; }
    const engine::Vector4& WorkingWind() const { return _wind; }
    float Oscillation() const { return _oscillation; }

protected:
    void Awake() override;
    // The engine has no physics step yet: the wind steps with the frame.
    void Update() override;

private:
    struct Ids {
        int wind, timeFrequency, waveSize, jitterScale, grassWind, waveAndDistance, wavingTint;
    };
    static const Ids& Globals();

    engine::Vector4 _wind{0.0f};
    float _windFrequency = 0.25f;
    float _jitterFrequency = 0.25f;
    float _windClock = 0.0f;
    float _bendClock = 0.0f;
    float _grassClock = 0.0f;
    float _grassWindSpeed = 0.0f;
    float _oscillation = 0.0f;
};

// Publishes one torch light for the shaders that light with it: position and falloff, colour.
class CustomTorch : public engine::Component {
public:
    const engine::Vector4& TorchVector() const { return _torch; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Handle<engine::Light> _light;
    int _position = 0;
    int _color = 0;
    engine::Vector4 _torch{0.0f};
};

}  // namespace game
