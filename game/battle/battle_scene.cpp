#include "game/battle/battle_scene.h"

#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"

namespace game {
namespace {

// Looks over the player's character towards the middle of the location, so that the player
// stands in the foreground with the arena before it. Stands in for the follow camera.
class BattleCamera final : public engine::Component {
public:
    static constexpr float Behind = 25.0f;
    static constexpr float Height = 18.0f;
    static constexpr float Ahead = 25.0f;

    engine::Handle<BattleController> Battle;

protected:
    void LateUpdate() override {
        auto* battle = Battle.Get();
        auto* player = battle ? battle->PlayerView() : nullptr;
        if (!player) return;
        const auto target = player->CachedTransform().Position();
        auto towards = engine::Vector3(-target.x, 0.0f, -target.z);
        towards = glm::dot(towards, towards) > 1e-4f ? glm::normalize(towards) : engine::Vector3(0.0f, 0.0f, 1.0f);
        GetTransform().SetPosition(target - towards * Behind + engine::Vector3(0.0f, Height, 0.0f));
        GetTransform().LookAt(target + towards * Ahead);
    }
};

}  // namespace

void BuildBattleScene(engine::World& world) {
    auto& root = world.CreateGameObject("BattleController");
    auto& battle = root.AddComponent<BattleController>();
    auto& parent = root.GetTransform();
    auto& location = world.CreateGameObject("Location", &parent);
    auto& container = world.CreateGameObject("LocationContainer", &parent).AddComponent<LocationContainer>();
    container.LocationObject = location;
    auto& generator = world.CreateGameObject("LocationController", &parent).AddComponent<LocationController>();
    generator.Container = container;
    battle.LocationController = generator;
    battle.LocationContainer = container;

    auto& sun = world.CreateGameObject("Sun", &parent);
    sun.GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>(engine::LightType::Directional);
    light.SetColor({1.0f, 0.96f, 0.88f, 1.0f});
    light.SetIntensity(1.1f);

    auto& eye = world.CreateGameObject("BattleCamera", &parent);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetFarClipPlane(400.0f);
    camera.SetBackgroundColor(LocationController::BorderColor);
    eye.AddComponent<BattleCamera>().Battle = battle;
}

}  // namespace game
