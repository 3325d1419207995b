/*
 * Scenes and a logger that the physics tests share. PhysicsScene places boxes, a floor and a
 * trigger zone in a world that is stepped frame by frame, and MoverScene adds a wall and a
 * character to walk into it. TriggerLog writes to a vector it does not own, so the test has to
 * keep that vector alive as long as the scene.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "tests/support/fixed_frames.h"

namespace physics_test {

using namespace engine;

// Writes every trigger report its object hears as "enter:<other>" or "exit:<other>".
class TriggerLog : public Component, public ITriggerHandler {
public:
    explicit TriggerLog(std::vector<std::string>& log) : _log(log) {}
    void OnTriggerEnter(Collider& other) override { _log.push_back(Name() + " enter " + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { _log.push_back(Name() + " exit " + other.GetGameObject().Name()); }

private:
    std::string Name() const { return GetGameObject().Name(); }
    std::vector<std::string>& _log;
};

struct PhysicsScene : test_support::FixedFrames {
    PhysicsWorld& physics = PhysicsWorld::Of(world);

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3(1.0f), int layer = 0) {
        GameObject& object = world.CreateGameObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
    // Centred half its height below the origin, so that the walking surface is at y = 0.
    GameObject& Floor() { return Box("floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100)); }
    // A 4 m trigger cube at the origin that logs what it hears.
    GameObject& Zone(std::vector<std::string>& log, int layer = 0) {
        GameObject& zone = Box("zone", Vector3(0), Vector3(4), layer);
        zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
        zone.AddComponent<TriggerLog>(log);
        return zone;
    }
};

struct MoverScene : PhysicsScene {
    MoverScene() {
        Floor();
        // One metre thick around x = 3, so the face towards the hero is at x = 2.5.
        Box("wall", Vector3(3, 1, 0), Vector3(1, 2, 20));
        GameObject& hero = world.CreateGameObject("hero");
        hero.GetTransform().SetPosition(Vector3(0, 1.0f, 0));
        mover = &hero.AddComponent<CharacterController>();
    }
    void Walk(Vector3 speed, double seconds) {
        // The 0.5 rounds to the nearest frame count: 0.3 s at a Dt of 0.1 can divide to just under
        // 3, which the cast alone would cut to 2.
        for (int i = 0, n = static_cast<int>(seconds / Dt + 0.5); i < n; ++i) {
            mover->SimpleMove(speed);
            Frame();
        }
    }
    Vector3 Position() const { return mover->GetTransform().Position(); }
    CharacterController* mover = nullptr;
};

}  // namespace physics_test
