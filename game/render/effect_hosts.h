#pragma once

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// What the rendering effects read of the battle that starts them. BattleController implements it;
// tests and benchmarks host the effects with small scenes of their own.
class IBattleController {
public:
    virtual ~IBattleController() = default;
    // The camera that shows the location; null when there is none.
    virtual engine::Camera* LocationCamera() const = 0;
};

// What the rendering effects read of the battle's location. LocationController implements it.
class ILocationController {
public:
    virtual ~ILocationController() = default;
    // Whether the location's ground has a wet layer that shows reflections.
    virtual bool HasWetGround() const = 0;
};

}  // namespace game
