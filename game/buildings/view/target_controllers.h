#pragma once

#include <functional>
#include <string>

namespace engine {
class Collider;
class NavMeshObstacle;
class Transform;
}  // namespace engine

namespace game {

// What the player's target checker and use button see of something in the world they can aim at.
class ITargetController {
public:
    using DestroyHandler = std::function<void(ITargetController&)>;

    virtual ~ITargetController() = default;
    virtual const DestroyHandler& OnDestroyObject() const = 0;
    virtual void SetOnDestroyObject(DestroyHandler handler) = 0;
    virtual bool CheckUse() = 0;
    virtual float Radius() const = 0;
    virtual const std::string& ControllerTag() const = 0;
    virtual engine::Transform& Transform() const = 0;
};

// A target that also blocks: what the use button walks the character to.
class IUseTargetController : public ITargetController {
public:
    virtual engine::Collider& Collider() const = 0;
    virtual engine::NavMeshObstacle& Obstacle() const = 0;
};

}  // namespace game
