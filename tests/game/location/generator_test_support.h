/*
 * Sets up a small battle scene in which tests can run the location generator and then read back
 * what it did. Plain in-memory fakes stand in for the placement model's objects and keep the
 * position, amount or health written to them. A scene fixture owns the world, the controller, the
 * container and the fakes, and hands them to the controller as one bundle of inputs. A test fills
 * the fakes and adjusts the looks first, then starts generation, and steps frames where something
 * is destroyed at a frame's end. The arena variant takes its records from the sample content,
 * loaded once and shared.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"
#include "game/location/placement/location_templates.h"
#include "game/location/placement/placement_model.h"
#include "tests/game/location/location_model_support.h"
#include "tests/game/location/location_test_support.h"

namespace game::testing {

struct FakeCharacter final : IPlacementCharacter {
    FakeCharacter(std::string id, double health, double maximum) : id(std::move(id)), health(health), maximum(maximum) {}
    const std::string& Id() const override { return id; }
    double Health() const override { return health; }
    double MaximumHealth() const override { return maximum; }
    // Limits later writes to 0..maximum: with a maximum of 100, 130 is stored as 100 and -5 as 0.
    // The constructor does not clamp, so a starting health is kept exactly as given.
    void SetHealth(double amount) override { health = std::clamp(amount, 0.0, maximum); }
    std::string id;
    double health;
    double maximum;
};

// Base must declare Id and SetPosition as virtual with these signatures, or the overrides do not
// compile.
template <class Base>
struct FakeObject : Base {
    explicit FakeObject(std::string id) : id(std::move(id)) {}
    const std::string& Id() const override { return id; }
    // Height is dropped, so {1, 5, 2} is stored as {1, 0, 2}. Tests comparing positions should
    // expect y to be 0.
    void SetPosition(const engine::Vector3& value) override { position = {value.x, 0.0f, value.z}; }
    std::string id;
    engine::Vector3 position{0.0f};
};

using FakeLoot = FakeObject<IPlacementLoot>;
using FakeBush = FakeObject<IPlacementBush>;

struct FakeResource final : FakeObject<IPlacementResource> {
    FakeResource(std::string id, std::int32_t amount) : FakeObject(std::move(id)), amount(amount) {}
    std::int32_t Amount() const override { return amount; }
    void SetAmount(std::int32_t value) override { amount = value; }
    std::int32_t amount;
};

struct FakeLocation final : ILocationPlacementModel {
    std::int32_t Seed() const override { return seed; }
    // Builds a new vector on each call, but its pointers share the fakes, so a change made through
    // the interface shows up in the fields below.
    std::vector<std::shared_ptr<IPlacementCharacter>> Characters() const override { return Up<IPlacementCharacter>(characters); }
    std::vector<std::shared_ptr<IPlacementLoot>> LootObjects() const override { return Up<IPlacementLoot>(loots); }
    std::vector<std::shared_ptr<IPlacementResource>> ResourceObjects() const override {
        return Up<IPlacementResource>(resources);
    }
    std::vector<std::shared_ptr<IPlacementBush>> BushObjects() const override { return Up<IPlacementBush>(bushes); }

    // Each added object gets the kind itself as its id, so ids repeat within a kind. The kind has
    // to match a key in the looks, such as "crate" in TestLooks. A count of zero adds nothing, and
    // repeated calls append.
    void AddLoots(const std::string& kind, int count) {
        for (int i = 0; i < count; ++i) loots.push_back(std::make_shared<FakeLoot>(kind));
    }
    void AddResources(const std::string& kind, int count, std::int32_t amount = 3) {
        for (int i = 0; i < count; ++i) resources.push_back(std::make_shared<FakeResource>(kind, amount));
    }
    void AddBushes(const std::string& kind, int count) {
        for (int i = 0; i < count; ++i) bushes.push_back(std::make_shared<FakeBush>(kind));
    }
    void AddCharacters(const std::string& kind, int count, double health = 100) {
        for (int i = 0; i < count; ++i) characters.push_back(std::make_shared<FakeCharacter>(kind, health, 100));
    }

    std::int32_t seed = 7;
    // Held by concrete type, so that tests can read fields the interfaces do not expose, such as
    // position.
    std::vector<std::shared_ptr<FakeCharacter>> characters;
    std::vector<std::shared_ptr<FakeLoot>> loots;
    std::vector<std::shared_ptr<FakeResource>> resources;
    std::vector<std::shared_ptr<FakeBush>> bushes;

private:
    template <class To, class From>
    static std::vector<std::shared_ptr<To>> Up(const std::vector<std::shared_ptr<From>>& from) {
        // A vector of derived pointers does not convert to a vector of base pointers, so the range
        // constructor converts them one by one, keeping their order. An empty source gives an
        // empty vector.
        return {from.begin(), from.end()};
    }
};

// Looks of one kind each: the crate, the rock, the tree and stone, and the bush, all without
// scatter unless a test gives one.
inline std::shared_ptr<PlacementLooks> TestLooks() {
    // A new object on every call, so a test may change the looks of its scene without affecting
    // another.
    auto looks = std::make_shared<PlacementLooks>();
    looks->LootObjectViews.Set("crate", {{std::string(location_templates::Crate)}, {0, 0}, 0});
    looks->DecorObjectViews.Set("rock", {std::string(location_templates::Rock), {0, 0}, 0});
    looks->ResourceObjectViews.Set("stone", {{std::string(location_templates::Stone)}, {1, 1}, {0, 0}, {0, 0}, true});
    looks->ResourceObjectViews.Set("tree", {{std::string(location_templates::Tree)}, {1, 1}, {0, 0}, {0, 0}, false});
    looks->BushObjectViews.Set("bush", {{std::string(location_templates::Bush)}, {1, 1}, {0, 0}, {0, 0}, false});
    return looks;
}

// One battle scene with the generator and its container, the templates registered.
struct GeneratorScene {
    GeneratorScene() {
        // The members below are already built when this body runs, so the world, the container and
        // the controller exist here.
        FactoryManager::Init();
        RegisterLocationTemplates(world.Templates());
        container.LocationObject = root;
        controller.Container = container;
    }

    // The location and look records from their JSON keys (see LocationJson and ViewJson).
    void Generate(const std::string& locationKeys, const std::string& viewKeys) {
        Generate(std::make_shared<const LocationDescription>("arena", engine::Json::ParseNode(LocationJson(locationKeys))),
                 std::make_shared<const LocationViewDescription>("arena", engine::Json::ParseNode(ViewJson(viewKeys))));
    }
    void Generate(std::shared_ptr<const LocationDescription> description,
                  std::shared_ptr<const LocationViewDescription> view) {
        // The two records are moved in, while location, objects and looks are copied as shared
        // pointers, so the scene still holds them for checks afterwards.
        controller.Init({location, objects, std::move(description), std::move(view), looks, {}});
    }

    // One frame, for what is destroyed at its end.
    void Frame() {
        engine::FrameTime time;
        // Incremented before use, so the first frame is number 1. Each call advances both scaled
        // and unscaled time by 0.02, so five calls make 0.1.
        time.frameCount = ++frames;
        time.deltaTime = time.unscaledDeltaTime = 0.02;
        world.Step(time);
    }

    // A fixed seed, so that building the model draws nothing.
    LocationContent content{R"("locations":{"arena":)" + LocationJson(R"("seed":1)") + "}"};
    // Members initialise in declaration order, so world must stay above the references taken from
    // it, and content above location. Destruction runs in reverse, so world outlives looks,
    // objects and location.
    engine::World world;
    std::uint64_t frames = 0;
    engine::GameObject& root = world.CreateGameObject("Location");
    LocationContainer& container = world.CreateGameObject("Container").AddComponent<LocationContainer>();
    LocationController& controller = world.CreateGameObject("Generator").AddComponent<LocationController>();
    // The "arena" id must match the key in the content above.
    std::shared_ptr<LocationModel> location = content.Model(
        "arena", engine::Json::ParseNode(R"({"noise_shift_a":[1,2,3],"noise_scale_a":0.05,"noise_shift_b":[5,6,7],)"
                                         R"("noise_scale_b":0.07,"noise_shift_c":[9,10,11],"noise_scale_c":0.03})"));
    std::shared_ptr<FakeLocation> objects = std::make_shared<FakeLocation>();
    std::shared_ptr<PlacementLooks> looks = TestLooks();
};

// The arena's location and look from the sample content, with a fixed set of objects and
// characters of the test looks' kinds.
struct ArenaContent {
    ArenaContent();
    std::shared_ptr<const LocationDescription> description;
    std::shared_ptr<const LocationViewDescription> view;
};

inline ArenaContent::ArenaContent() {
    // Repeated here so that the content can be loaded before any GeneratorScene has been built.
    FactoryManager::Init();
    const auto document = engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    description = std::make_shared<const LocationDescription>("vorx_0", GetNode(GetNode(document, "locations"), "vorx_0"));
    view = std::make_shared<const LocationViewDescription>("vorx_0", GetNode(GetNode(document, "locations_view"), "vorx_0"));
}

inline const ArenaContent& TheArena() {
    // Built on the first call and kept for the rest of the process, so the content file is read
    // and parsed once however many scenes use it. The records are const because all those scenes
    // share them.
    static const ArenaContent arena;
    return arena;
}

// The arena's location with a fixed set of objects and characters and no damage.
struct ArenaScene : GeneratorScene {
    explicit ArenaScene(std::int32_t seed) {
        // Replaces the fake's default seed of 7, and only in the placement model; the location
        // model keeps the seed from its own content.
        objects->seed = seed;
        objects->AddLoots("crate", 8);
        objects->AddResources("tree", 24);
        objects->AddResources("stone", 12);
        objects->AddBushes("bush", 16);
        objects->AddCharacters("bot", 9);
        // Set here, before a test can initialise the controller. This constructor does not start
        // generation itself: the test passes Inputs() to the controller.
        controller.SetDamageRandom([] { return 0.0; });
    }
    // Pairs the base scene's location model, built as "arena", with the description and view from
    // the sample content. Repeated calls give the same shared objects, so anything an earlier run
    // changed in them is still there.
    LocationController::Inputs Inputs() const {
        return {location, objects, TheArena().description, TheArena().view, looks, {}};
    }
};

}  // namespace game::testing
