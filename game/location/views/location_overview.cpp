#include "game/location/views/location_overview.h"

#include <chrono>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/resources/shader.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/model.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/buildings/builder_model.h"
#include "game/buildings/view/builder_controller.h"
#include "game/buildings/view/structure_templates.h"
#include "game/core/references.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"
#include "game/location/placement/location_templates.h"
#include "game/location/views/builder_location.h"
#include "game/shell/game_manager.h"

namespace game {
namespace {

template <class Base>
class OverviewObject : public Base {
public:
    explicit OverviewObject(std::string id) : _id(std::move(id)) {}
    const std::string& Id() const override { return _id; }
    void SetPosition(const engine::Vector3&) override {}

private:
    std::string _id;
};

class OverviewResource final : public OverviewObject<IPlacementResource> {
public:
    using OverviewObject::OverviewObject;
    std::int32_t Amount() const override { return _amount; }
    void SetAmount(std::int32_t amount) override { _amount = amount; }

private:
    std::int32_t _amount = 3;
};

class OverviewPopulation final : public ILocationPlacementModel {
public:
    explicit OverviewPopulation(std::int32_t seed) : _seed(seed) {
        for (int i = 0; i < 10; ++i) _loots.push_back(std::make_shared<OverviewObject<IPlacementLoot>>("crate"));
        for (int i = 0; i < 28; ++i) _resources.push_back(std::make_shared<OverviewResource>("tree"));
        for (int i = 0; i < 14; ++i) _resources.push_back(std::make_shared<OverviewResource>("stone"));
        for (int i = 0; i < 20; ++i) _bushes.push_back(std::make_shared<OverviewObject<IPlacementBush>>("bush"));
    }
    std::int32_t Seed() const override { return _seed; }
    std::vector<std::shared_ptr<IPlacementCharacter>> Characters() const override { return {}; }
    std::vector<std::shared_ptr<IPlacementLoot>> LootObjects() const override { return _loots; }
    std::vector<std::shared_ptr<IPlacementResource>> ResourceObjects() const override {
        return {_resources.begin(), _resources.end()};
    }
    std::vector<std::shared_ptr<IPlacementBush>> BushObjects() const override { return _bushes; }

private:
    std::int32_t _seed;
    std::vector<std::shared_ptr<IPlacementLoot>> _loots;
    std::vector<std::shared_ptr<OverviewResource>> _resources;
    std::vector<std::shared_ptr<IPlacementBush>> _bushes;
};

// The game clock as the building model reads it; 0 before the first server time.
class ManagerClock final : public ITsNow {
public:
    explicit ManagerClock(const GameManager& manager) : _manager(manager) {}
    double Now() const override { return _manager.Clock() ? _manager.Clock()->Now() : 0.0; }

private:
    const GameManager& _manager;
};

std::shared_ptr<engine::Material> WorldMaterial(std::string_view shader, std::string name) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    material->name = std::move(name);
    return material;
}

// Models under "models/" of the asset store; a missing or broken one leaves its box.
std::shared_ptr<const TemplateLooks> LoadLooks(engine::AssetStore* assets) {
    auto looks = std::make_shared<TemplateLooks>();
    looks->Structure = WorldMaterial("Morvex/Structure", "Structure");
    looks->Object = WorldMaterial("Morvex/Object", "Object");
    if (assets)
        looks->Model = [assets](std::string_view name) -> std::shared_ptr<const engine::Model> {
            if (name.empty()) return nullptr;
            const auto path = "models/" + std::string(name);
            if (assets->Locate(path, engine::AssetStore::ModelExtensions()).empty()) return nullptr;
            try {
                return assets->LoadModel(path);
            } catch (const engine::Error& error) {
                engine::Log::Error(error.what());
                return nullptr;
            }
        };
    return looks;
}

std::int32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::int32_t>(ticks & 0x7fffffff);
}

}  // namespace

std::shared_ptr<ILocationPlacementModel> OverviewObjects(std::int32_t seed) {
    return std::make_shared<OverviewPopulation>(seed);
}

std::shared_ptr<const PlacementLooks> OverviewLooks() {
    auto looks = std::make_shared<PlacementLooks>();
    looks->LootObjectViews.Set("crate", {{std::string(location_templates::Crate)}, {0, 360}, 1.5f});
    looks->DecorObjectViews.Set("rock", {std::string(location_templates::Rock), {0, 360}, 3.0f});
    looks->ResourceObjectViews.Set("stone", {{std::string(location_templates::Stone)}, {0.8f, 1.4f}, {0, 360}, {0, 2}, true});
    looks->ResourceObjectViews.Set("tree", {{std::string(location_templates::Tree)}, {0.9f, 1.6f}, {0, 360}, {0, 2}, false});
    looks->BushObjectViews.Set("bush", {{std::string(location_templates::Bush)}, {0.9f, 1.5f}, {0, 360}, {0, 2}, false});
    return looks;
}

std::shared_ptr<BuilderModel> BuildPrebuiltStructures(const References& references, const LocationDescription& location,
                                                      std::shared_ptr<const ITsNow> clock, IEntity* owner) {
    auto model = std::make_shared<BuilderModel>(location.GridSizeX(), location.GridSizeZ(), references,
                                                std::move(clock), RawNode::Make());
    for (const auto& foundation : location.Foundaments()) {
        const auto [x, y] = foundation->Position();
        model->SetFoundament(x, y, references.BuilderFoundaments().At(foundation->Id()), foundation->Grade());
    }
    std::int32_t index = 0;
    for (const auto& wall : location.Walls()) {
        const auto [x, y] = wall->Position();
        model->SetWall(x, y, references.BuilderWalls().At(wall->Id()), wall->Grade(), index++);
    }
    // Placed as built, without the content's fillings: those come with the location model.
    for (const auto& piece : location.Furnitures()) {
        const auto [x, y] = piece->Position();
        model->BuildFurniture(owner, x, y, references.BuilderFurnitures().At(piece->Id()));
        if (const auto built = model->GetFurnitureModel(x, y)) built->SetRotation(piece->Rotation());
    }
    return model;
}

LocationOverview::LocationOverview() = default;
LocationOverview::~LocationOverview() = default;
LocationOverview::LocationOverview(LocationOverview&&) noexcept = default;
LocationOverview& LocationOverview::operator=(LocationOverview&&) noexcept = default;

void LocationOverview::Dispose() {
    if (auto* builder = BuilderView.Get()) builder->Dispose();
    if (auto* generator = Generator.Get()) generator->Dispose();
    Access.reset();
}

LocationOverview BuildLocationOverview(engine::Transform& parent, const References& references,
                                       engine::AssetStore* assets, SoundManager* sounds,
                                       std::shared_ptr<const ITsNow> clock, const std::string& locationId,
                                       std::int32_t seed) {
    LocationOverview overview;
    const auto description = references.Locations().At(locationId);
    const auto view = references.LocationsView().At(locationId);
    overview.Seed = description->Seed() >= 0 ? description->Seed() : seed;
    // Everything drawn before the generator seeds itself follows the same seed, so that one
    // seed gives one picture.
    engine::Random::InitState(overview.Seed);
    auto location = std::make_shared<LocationModel>(locationId);
    location->SetNoiseLayers(description->GenerateNoiseShiftA(location.get()), description->GenerateNoiseScaleA(location.get()),
                             description->GenerateNoiseShiftB(location.get()), description->GenerateNoiseScaleB(location.get()),
                             description->GenerateNoiseShiftC(location.get()), description->GenerateNoiseScaleC(location.get()));
    overview.Location = location;
    overview.Builder = BuildPrebuiltStructures(references, *description, std::move(clock), location.get());

    auto& world = parent.GetGameObject().GetWorld();
    const auto looks = LoadLooks(assets);
    RegisterLocationTemplates(world.Templates(), looks);

    auto& root = world.CreateGameObject("Location", &parent);
    auto& container = world.CreateGameObject("LocationContainer", &parent).AddComponent<LocationContainer>();
    container.LocationObject = root;
    auto& generator = world.CreateGameObject("LocationController", &parent).AddComponent<LocationController>();
    generator.Container = container;
    overview.Generator = generator;
    generator.Init({location, OverviewObjects(overview.Seed), description, view, OverviewLooks(), {}});
    // The batches of gatherable objects and bushes draw as objects.
    for (std::int32_t x = 0; x < generator.ChunksCountX(); ++x)
        for (std::int32_t z = 0; z < generator.ChunksCountZ(); ++z)
            for (const auto& [kind, batch] : generator.ChunkAt(x, z).ResourcesChunks)
                if (auto* renderer = batch->MeshRenderer.Get()) renderer->SetSharedMaterial(looks->Object);

    auto& builderObject = world.CreateGameObject("BuilderController", &parent);
    auto& builderContainer = builderObject.AddComponent<BuilderContainer>();
    const auto child = [&](const char* name) -> engine::GameObject& {
        return world.CreateGameObject(name, &builderObject.GetTransform());
    };
    builderContainer.DraftsTransform = child("Drafts");
    builderContainer.FoundationsTransform = child("Foundations");
    builderContainer.WallsTransform = child("Walls");
    builderContainer.FurnitureTransform = child("Furniture");
    builderContainer.RoofTransform = child("Roof");
    builderContainer.FoundationsDefaultMaterial = builderContainer.WallsDefaultMaterial = looks->Structure;
    builderContainer.FurnitureDefaultMaterial = builderContainer.RoofDefaultMaterial = looks->Structure;
    builderContainer.FoundationsDisabledMaterial = builderContainer.WallsDisabledMaterial = looks->Structure;
    builderContainer.FurnitureDisabledMaterial = looks->Structure;
    builderContainer.RoofPiece = std::string(structure_templates::Roof);
    auto& builder = builderObject.AddComponent<BuilderController>();
    builder.Container = builderContainer;
    overview.BuilderView = builder;
    overview.Access = std::make_unique<LocationBuilderAccess>(generator, description, overview.Builder);
    builder.Init(references, *overview.Access, sounds);

    auto& sun = world.CreateGameObject("Sun", &parent);
    sun.GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>(engine::LightType::Directional);
    light.SetColor({1.0f, 0.96f, 0.88f, 1.0f});
    light.SetIntensity(1.1f);
    engine::RenderSettings::Current().ambientLight = {0.42f, 0.45f, 0.52f, 1.0f};

    auto& eye = world.CreateGameObject("OverviewCamera", &parent);
    eye.GetTransform().SetPosition({0.0f, 105.0f, -95.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 8.0f});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetFarClipPlane(600.0f);
    camera.SetBackgroundColor(LocationController::BorderColor);
    overview.Camera = camera;
    return overview;
}

void LocationOverviewController::Init(GameManager* manager, const std::string& locationId) {
    if (!manager) throw engine::ArgumentNullError("the overview needs the game manager");
    _overview = BuildLocationOverview(GetTransform(), manager->GetReferences(), &manager->Assets(), manager->SoundManager,
                                      std::make_shared<ManagerClock>(*manager), locationId, _seed.value_or(ClockSeed()));
    engine::Log::Info("overview of location " + locationId + " with seed " + std::to_string(_overview.Seed));
    if (OnInited.HasHandlers()) OnInited.Raise();
}

void BuildLocationOverviewScene(engine::World& world, std::optional<std::int32_t> seed) {
    world.CreateGameObject("BattleController").AddComponent<LocationOverviewController>().SetSeed(seed);
}

}  // namespace game
