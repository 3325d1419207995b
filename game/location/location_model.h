#pragma once

#include <string>

#include "engine/base/math.h"
#include "game/core/entity.h"

namespace game {

// The state of one battle location: an entity whose id is the location's id. Its collections
// join it as the systems that use them are built.
class LocationModel : public Entity {
public:
    explicit LocationModel(std::string id) : Entity(std::move(id)) {}

    // Offsets and scales of the three ground noise layers, fixed before the world is generated.
    const engine::Vector3& NoiseShiftA() const { return _noiseShiftA; }
    float NoiseScaleA() const { return _noiseScaleA; }
    const engine::Vector3& NoiseShiftB() const { return _noiseShiftB; }
    float NoiseScaleB() const { return _noiseScaleB; }
    const engine::Vector3& NoiseShiftC() const { return _noiseShiftC; }
    float NoiseScaleC() const { return _noiseScaleC; }

    // Until the model draws them from its description when it is built.
    void SetNoiseLayers(engine::Vector3 shiftA, float scaleA, engine::Vector3 shiftB, float scaleB,
                        engine::Vector3 shiftC, float scaleC) {
        _noiseShiftA = shiftA;
        _noiseScaleA = scaleA;
        _noiseShiftB = shiftB;
        _noiseScaleB = scaleB;
        _noiseShiftC = shiftC;
        _noiseScaleC = scaleC;
    }

private:
    engine::Vector3 _noiseShiftA{0.0f};
    float _noiseScaleA = 0;
    engine::Vector3 _noiseShiftB{0.0f};
    float _noiseScaleB = 0;
    engine::Vector3 _noiseShiftC{0.0f};
    float _noiseScaleC = 0;
};

}  // namespace game
