#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/random.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/scene/world.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_placement.h"
#include "game/location/placement/location_templates.h"
#include "tests/game/location/location_model_support.h"

namespace game::testing {

inline std::string GameContentText() {
    return engine::Files::ReadAllText(engine::SourceTree() / "content/content.json");
}

// The arena as a battle builds it from the game's own content: the location model filled for the
// player, then its world generated with the given location seed. Everything drawn before the
// seeding (noise layers, object counts, chest contents, the damage choice) is fixed too, so two
// scenes of one seed must agree.
struct GameArena {
    explicit GameArena(std::int32_t seed) {
        engine::Random::InitState(20261229);
        location = content.Model("vorx_0", engine::Json::ParseNode("{\"seed\":" + std::to_string(seed) + "}"));
        location->Init(content.Profile());
        RegisterLocationTemplates(world.Templates());
        container.LocationObject = root;
        controller.Container = container;
        auto damage = std::make_shared<engine::DoubleRandom>(5);
        controller.SetDamageRandom([damage] { return damage->NextDouble(); });
        auto& references = content.Database();
        controller.SetInputs({location, std::make_shared<LocationPlacementModel>(location), location->Description(),
                              references.LocationsView().At("vorx_0"),
                              std::make_shared<const PlacementLooks>(ObjectPlacementLooks(references)), {}});
        controller.GenerateLocation();
    }

    LocationContent content{LocationContent::WholeDocument{GameContentText()}};
    std::shared_ptr<LocationModel> location;
    engine::World world;
    engine::GameObject& root = world.CreateGameObject("Location");
    LocationContainer& container = world.CreateGameObject("Container").AddComponent<LocationContainer>();
    LocationController& controller = world.CreateGameObject("Generator").AddComponent<LocationController>();
};

}  // namespace game::testing
