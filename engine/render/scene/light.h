#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

// Directional: the sun, shining along its transform's forward axis. Point: from its position,
// fading with distance to nothing at about its range. Ambient: adds its colour everywhere, on top
// of the scene's ambient colour.
enum class LightType { Directional, Point, Ambient };

class Light : public Component {
public:
    explicit Light(LightType type = LightType::Directional) : _type(type) {}

    LightType Type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float Range() const { return _range; }
    void SetRange(float range) { _range = range; }

    // Colour times intensity, alpha kept.
    Color Radiance() const { return {_color.r * _intensity, _color.g * _intensity, _color.b * _intensity, _color.a}; }

private:
    LightType _type;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    float _intensity = 1.0f;
    float _range = 10.0f;
};

// Scene-wide lighting values that are not a light of their own.
struct RenderSettings {
    Color ambientLight{0.35f, 0.36f, 0.4f, 1.0f};

    static RenderSettings& Current();
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace engine
