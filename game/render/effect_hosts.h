#pragma once

namespace game {

// What the rendering effects are started with from the battle scene. The battle controller and the
// location controller implement these once they exist; until then the scenes that host the effects
// (tests, the benchmark) pass stand-ins.
class IBattleController {
public:
    virtual ~IBattleController() = default;
};

class ILocationController {
public:
    virtual ~ILocationController() = default;
    // Whether the location's ground has a wet layer that shows reflections.
    virtual bool HasWetGround() const = 0;
};

}  // namespace game
