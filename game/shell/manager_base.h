#pragma once

#include "engine/scene/component.h"

namespace game {

class GameManager;

// What the game manager hands out to the other parts: the managers it initialises and disposes.
class IManager {
public:
    virtual ~IManager() = default;
    // The game manager outlives every manager; it may be null in tests that drive a manager alone.
    virtual void Init(GameManager* gameManager) = 0;
    virtual void Dispose() = 0;
};

// The base of every manager of the shell: a component of the first scene that keeps the game
// manager it was initialised with and reaches the other managers only through it.
class ManagerBase : public engine::Component, public IManager {
public:
    ManagerBase() = default;
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;

    // The per-frame step; empty by default.
    virtual void OnUpdate() {}
    // Called once when the component comes alive; empty by default.
    virtual void OnAwake() {}

protected:
    void Awake() override { OnAwake(); }
    void Update() override { OnUpdate(); }
};

}  // namespace game
