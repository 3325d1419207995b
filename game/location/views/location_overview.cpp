/*
 * Builds a viewable scene of one generated location: the model first, then the generator and its
 * world, the building view, a light and a fixed camera. LocationOverviewController::Init supplies
 * the manager's services and a seed, and BuildLocationOverview returns a LocationOverview that
 * owns the models and the building access and holds handles to the scene components. The steps
 * depend on each other, since the random state must be set before the model draws from it and both
 * controllers need their containers before their own Init. Dispose takes the controllers down in
 * the reverse order.
 */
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
#include "game/location/placement/location_damage.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_placement.h"
#include "game/location/location_view_description.h"
#include "game/location/placement/location_templates.h"
#include "game/location/views/builder_location.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

// The game clock as the building model reads it; 0 before the first server time.
class ManagerClock final : public ITsNow {
public:
    explicit ManagerClock(const GameManager& manager) : _manager(manager) {}
    // The manager's clock is looked up on every call, so the time starts to run as soon as the
    // manager has one, without rebuilding the model.
    double Now() const override { return _manager.Clock() ? _manager.Clock()->Now() : 0.0; }

private:
    // Held by reference while the location model shares this clock, so the manager must outlive
    // the overview.
    const GameManager& _manager;
};

// Each call makes a separate material, so the structure and object looks can be changed
// independently.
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
    // Without a store the Model function stays empty. The loader captures the store's raw pointer,
    // so the store must outlive every holder of the looks.
    if (assets)
        looks->Model = [assets](std::string_view name) -> std::shared_ptr<const engine::Model> {
            if (name.empty()) return nullptr;
            const auto path = "models/" + std::string(name);
            // Looking the file up first keeps a missing model silent; only a file that exists and
            // fails to load reaches the log below.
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

// The mask keeps the low 31 bits, so the seed is never negative and cannot be mistaken for the -1
// that marks an open seed. A count of 0x80000005, for example, becomes 5.
std::int32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::int32_t>(ticks & 0x7fffffff);
}

}  // namespace

// These members are defaulted here and not in the header because destroying the unique_ptr needs
// the complete LocationBuilderAccess, which the header only declares.
LocationOverview::LocationOverview() = default;
LocationOverview::~LocationOverview() = default;
LocationOverview::LocationOverview(LocationOverview&&) noexcept = default;
LocationOverview& LocationOverview::operator=(LocationOverview&&) noexcept = default;

// The building view goes first because it was initialised with a reference to Access, which in
// turn refers to the generator. Access is freed last, when neither controller has work left to do
// with it. A handle that yields null is skipped.
void LocationOverview::Dispose() {
    if (auto* builder = BuilderView.Get()) builder->Dispose();
    if (auto* generator = Generator.Get()) generator->Dispose();
    Access.reset();
}

LocationOverview BuildLocationOverview(engine::Transform& parent, const References& references,
                                       engine::AssetStore* assets, SoundManager* sounds,
                                       std::shared_ptr<const ITsNow> clock, IEntity* player,
                                       const std::string& locationId, std::int32_t seed) {
    LocationOverview overview;
    // The model draws its seed (when its description leaves it open), noise layers and objects
    // from the generators as they stand: from this seed, one seed gives one picture.
    engine::Random::InitState(seed);
    auto location = std::make_shared<LocationModel>(locationId, references, std::move(clock), RawNode::Make());
    location->Init(player);
    // This is the model's own seed, fixed by its description or drawn from the generator, so it
    // need not equal the seed argument.
    overview.Seed = location->Seed();
    overview.Location = location;
    overview.Builder = location->BuilderModel();
    const auto& description = location->Description();
    const auto view = references.LocationsView().At(locationId);

    auto& world = parent.GetGameObject().GetWorld();
    // One set of looks is shared by the templates, the batch renderers and the building materials
    // below.
    const auto looks = LoadLooks(assets);
    RegisterLocationTemplates(world.Templates(), looks);

    auto& root = world.CreateGameObject("Location", &parent);
    auto& container = world.CreateGameObject("LocationContainer", &parent).AddComponent<LocationContainer>();
    container.LocationObject = root;
    auto& generator = world.CreateGameObject("LocationController", &parent).AddComponent<LocationController>();
    generator.Container = container;
    overview.Generator = generator;
    // The start damage too: one seed, one battle.
    generator.SetDamageRandom(SeededDamageRandom(seed));
    // The container and the damage generator are set before this call because generation uses
    // them. The damage is seeded from the argument, not from the model's seed.
    generator.Init({location, std::make_shared<LocationPlacementModel>(location), description, view,
                    std::make_shared<const PlacementLooks>(ObjectPlacementLooks(references)), {}});
    // The batches of gatherable objects and bushes draw as objects.
    for (std::int32_t x = 0; x < generator.ChunksCountX(); ++x)
        for (std::int32_t z = 0; z < generator.ChunksCountZ(); ++z)
            for (const auto& [kind, batch] : generator.ChunkAt(x, z).ResourcesChunks)
                if (auto* renderer = batch->MeshRenderer.Get()) renderer->SetSharedMaterial(looks->Object);

    auto& builderObject = world.CreateGameObject("BuilderController", &parent);
    auto& builderContainer = builderObject.AddComponent<BuilderContainer>();
    // Gives each kind of building piece a parent of its own under the builder object.
    const auto child = [&](const char* name) -> engine::GameObject& {
        return world.CreateGameObject(name, &builderObject.GetTransform());
    };
    builderContainer.DraftsTransform = child("Drafts");
    builderContainer.FoundationsTransform = child("Foundations");
    builderContainer.WallsTransform = child("Walls");
    builderContainer.FurnitureTransform = child("Furniture");
    builderContainer.RoofTransform = child("Roof");
    // The default and disabled slots share one material, so a disabled piece is not set apart by
    // its material in this overview.
    builderContainer.FoundationsDefaultMaterial = builderContainer.WallsDefaultMaterial = looks->Structure;
    builderContainer.FurnitureDefaultMaterial = builderContainer.RoofDefaultMaterial = looks->Structure;
    builderContainer.FoundationsDisabledMaterial = builderContainer.WallsDisabledMaterial = looks->Structure;
    builderContainer.FurnitureDisabledMaterial = looks->Structure;
    builderContainer.RoofPiece = std::string(structure_templates::Roof);
    auto& builder = builderObject.AddComponent<BuilderController>();
    builder.Container = builderContainer;
    overview.BuilderView = builder;
    // Access lives on the heap, so the reference handed to Init stays valid when the overview is
    // moved out to the caller.
    overview.Access = std::make_unique<LocationBuilderAccess>(generator, description, overview.Builder);
    builder.Init(references, *overview.Access, sounds);

    auto& sun = world.CreateGameObject("Sun", &parent);
    sun.GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>(engine::LightType::Directional);
    light.SetColor({1.0f, 0.96f, 0.88f, 1.0f});
    light.SetIntensity(1.1f);
    // The ambient light belongs to the current render settings and not to an object under the
    // parent, so it stays set after Dispose.
    engine::RenderSettings::Current().ambientLight = {0.42f, 0.45f, 0.52f, 1.0f};
    overview.Sun = light;

    auto& eye = world.CreateGameObject("OverviewCamera", &parent);
    // The position must be set before LookAt, which aims from it. The camera sits about 147 units
    // from its target and looks down at about 46 degrees, well within the far plane of 600.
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
    // Checked first because the manager is dereferenced for nearly every argument below.
    if (!manager) throw engine::ArgumentNullError("the overview needs the game manager");
    _overview = BuildLocationOverview(GetTransform(), manager->GetReferences(), &manager->Assets(), manager->SoundManager,
                                      std::make_shared<ManagerClock>(*manager), manager->GetPlayer(), locationId,
                                      _seed.value_or(ClockSeed()));
    // The log shows the model's seed, which can differ from the value given to SetSeed.
    engine::Log::Info("overview of location " + locationId + " with seed " + std::to_string(_overview.Seed));
    // Raised last, so handlers find the overview complete.
    if (OnInited.HasHandlers()) OnInited.Raise();
}

// Only the controller and its seed are set up here; the location is built when Init is called. An
// empty seed makes Init take one from the clock.
void BuildLocationOverviewScene(engine::World& world, std::optional<std::int32_t> seed) {
    world.CreateGameObject("BattleController").AddComponent<LocationOverviewController>().SetSeed(seed);
}

}  // namespace game
