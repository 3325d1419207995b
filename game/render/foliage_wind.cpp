/*
 * Drives foliage and torch shaders through global shader properties. FoliageController advances
 * its wind and grass clocks at each step and uploads the results, while CustomTorch publishes the
 * position and colour of the light on its own object. The foliage state advances even without a
 * render device; only the uploads are skipped.
 */
#include "game/render/foliage_wind.h"

#include <cmath>

#include "engine/render/render_device.h"
#include "engine/render/resources/shader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

namespace {

// Lands on the target instead of overshooting it: from 0.25 towards 0.5 in steps of 0.1 it gives
// 0.35, 0.45 and then 0.5.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

engine::Vector4 TriangleWave(const engine::Vector4& x) { return glm::abs((x + 0.5f) * 2.0f - 1.0f); }

// Eases values from 0 to 1 with a flat slope at both ends: 0.25 becomes 0.15625, and 0.5 stays
// 0.5.
engine::Vector4 SmoothCurve(const engine::Vector4& x) { return x * x * (3.0f - 2.0f * x); }

engine::Vector4 SmoothTriangleWave(const engine::Vector4& x) { return SmoothCurve(TriangleWave(x)); }

// Repeats with period 1 for x from -0.5 up: 0 gives 0, 0.25 gives 0.5 and 0.5 gives the peak of 1.
float TriangleWave(float x) { return std::abs(2.0f * std::fmod(x + 0.5f, 1.0f) - 1.0f); }

float SmoothTriangleWave(float x) {
    const float t = TriangleWave(x);
    return t * t * (3.0f - 2.0f * t);
}

// The ids are resolved once, on first use, and shared by all controllers.
const FoliageController::Ids& FoliageController::Globals() {
    static const Ids ids{engine::Shader::PropertyToID("_Wind"),           engine::Shader::PropertyToID("_TimeFrequency"),
                         engine::Shader::PropertyToID("_WaveSize"),       engine::Shader::PropertyToID("_WindJitterScale"),
                         engine::Shader::PropertyToID("_GrassWind"),      engine::Shader::PropertyToID("_WaveAndDistance"),
                         engine::Shader::PropertyToID("_WavingTint")};
    return ids;
}

// Stepping here as well sets the globals before the first Update.
void FoliageController::Awake() { WindStep(static_cast<float>(Time().deltaTime)); }

void FoliageController::Update() { WindStep(static_cast<float>(Time().deltaTime)); }

void FoliageController::WindStep(float stepTime) {
    auto* device = engine::RenderDevice::Main();
    const auto& ids = Globals();
    if (SyncWindDir) {
        // Only the direction follows the transform; the strength in w is kept.
        const engine::Vector3 forward = GetTransform().Forward();
        Wind = {forward.x, forward.y, forward.z, Wind.w};
    }
    // The copy is scaled further down, so Wind itself keeps its set value from step to step.
    _wind = Wind;
    if (device)
        device->SetGlobalVector(ids.wind, Wind);

    // Adding frequency times step, not multiplying the total time, lets the frequency change
    // without a jump in phase.
    _windClock += _windFrequency * stepTime * 2.0f;
    _bendClock += stepTime;
    const float f = _windFrequency;
    const float t = LeafTurbulenceFoliageShader;
    if (device)
        device->SetGlobalVector(ids.timeFrequency,
                                {_windClock, _bendClock, (f * t + 1.0f) * 0.375f, (f * t + 1.0f) * 0.193f});
    // FrequencyStep is the largest change per call, whatever the step time.
    _windFrequency = MoveTowards(_windFrequency, WindFrequency, FrequencyStep);
    if (device)
        device->SetGlobalFloat(ids.waveSize, 0.5f / WaveSizeFoliageShader);

    const float s = std::sin(_windClock);
    const engine::Vector4 wave = SmoothTriangleWave({s, 0.8f * s, 0.0f, 0.0f});
    // With the sine at 0 both waves are 0 and the factor is w * 8 * 0.125, which is w itself.
    _oscillation = _wind.w * (wave.x + wave.y * wave.y + 8.0f) * 0.125f;
    _wind.x *= _oscillation;
    _wind.z *= _oscillation;
    if (device) {
        device->SetGlobalFloat(ids.jitterScale, WindJitterScaleForGrassshader);
        device->SetGlobalVector(ids.grassWind, _wind * WindMultiplierForGrassshader);
    }

    _grassClock += _jitterFrequency * stepTime;
    _jitterFrequency = MoveTowards(_jitterFrequency, WindJitterFrequencyForGrassshader, FrequencyStep);
    _grassWindSpeed = _grassClock * 0.1f;
    if (device) {
        device->SetGlobalVector(ids.waveAndDistance,
                                {_grassWindSpeed, WaveSizeForGrassshader, _wind.w, DetailDistanceForGrassShader});
        device->SetGlobalColor(ids.wavingTint, GrassTint);
    }
}

// Skips the gradual approach: the frequencies jump to their settings and the clocks restart from
// 0.
void FoliageController::SyncFrequencies() {
    _windFrequency = WindFrequency;
    _jitterFrequency = WindJitterFrequencyForGrassshader;
    _windClock = _bendClock = _grassClock = 0.0f;
}

void CustomTorch::Awake() {
    _light = GetGameObject().GetComponent<engine::Light>();
    _position = engine::Shader::PropertyToID("_TorchLightPosition");
    _color = engine::Shader::PropertyToID("_TorchColor");
}

void CustomTorch::Update() {
    auto* light = _light.Get();
    if (!light)
        return;
    const float range = light->Range();
    // The w component falls with the square of the range: a range of 5 gives 1, and 10 gives 0.25.
    _torch = engine::Vector4(GetTransform().Position(), 25.0f / (range * range));
    auto* device = engine::RenderDevice::Main();
    if (!device)
        return;
    device->SetGlobalVector(_position, _torch);
    const engine::Color c = light->GetColor();
    const float i = light->Intensity();
    // A disabled light sends black, so the shaders do not keep its last colour.
    device->SetGlobalColor(_color, light->Enabled() ? engine::Color{c.r * i, c.g * i, c.b * i, c.a * i}
                                                    : engine::Color{0, 0, 0, 1});
}

// Global properties outlast the component, so the colour has to be cleared here, as Update no
// longer runs.
void CustomTorch::OnDisable() {
    if (auto* device = engine::RenderDevice::Main())
        device->SetGlobalColor(_color, engine::Color{0, 0, 0, 1});
}

}  // namespace game
