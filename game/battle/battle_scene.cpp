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

// Looks down at the player's character from behind and above. Stands in for the follow camera.
class BattleCamera final : public engine::Component {
public:
    static constexpr engine::Vector3 Offset{0.0f, 16.0f, -13.0f};

    engine::Handle<BattleController> Battle;

protected:
    void LateUpdate() override {
        auto* battle = Battle.Get();
        auto* player = battle ? battle->PlayerView() : nullptr;
        if (!player) return;
        const auto target = player->CachedTransform().Position();
        GetTransform().SetPosition(target + Offset);
        GetTransform().LookAt(target + engine::Vector3(0.0f, 1.0f, 0.0f));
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
