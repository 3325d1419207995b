/*
 * Gives view tests a world with an empty builder view, a location that records calls, and frames
 * driven by hand. The order of use is fixed: Location makes the model and the location, the test
 * fills the model, then Init on the view draws it. Fixture and location share that one model, so a
 * change made through either is seen by both. Game time advances only through Frame, but the roof
 * search runs on a worker and has to be waited for in real time.
 */
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/buildings/view/builder_controller.h"
#include "game/buildings/view/builder_location.h"
#include "game/buildings/view/structure_templates.h"
#include "game/location/procedural_helper.h"
#include "tests/game/buildings/buildings_test_support.h"

namespace game::testing {

// The fixture's grades and furniture drawn by the structure templates.
inline constexpr const char* BuilderViewTables = R"({
  "grade_views": {
    "floor0": {"prefab": "structures/foundation_wood", "coords": [0, 0], "structure_type": "foundation"},
    "floor1": {"prefab": "structures/foundation_wood_reinforced", "coords": [0, 0], "structure_type": "foundation"},
    "wall0": {"prefab": "structures/wall_wood", "coords": [0, 0], "structure_type": "wall"},
    "wall1": {"prefab": "structures/wall_wood_reinforced", "coords": [0, 0], "structure_type": "wall"},
    "fence": {"prefab": "structures/door_wood", "coords": [0, 0], "structure_type": "wall"}
  },
  "furniture_views": {
    "table": {"prefab": "furniture/table", "coords": [0, 0], "structure_type": "furniture", "base_stucture": "table"},
    "big": {"prefab": "furniture/bed", "coords": [0, 0], "structure_type": "furniture", "base_stucture": "big"},
    "spawn": {"prefab": "furniture/chest", "coords": [0, 0], "structure_type": "furniture", "base_stucture": "spawn"}
  }
})";

// A location of a given playable size with one entrance "0", recording what the view asks of it.
class FakeBuilderLocation final : public IBuilderLocation {
public:
    FakeBuilderLocation(std::shared_ptr<BuilderModel> model, float sizeX, float sizeZ)
        : model(std::move(model)), sizeX(sizeX), sizeZ(sizeZ) {}

    BuilderModel& Builder() override { return *model; }
    float PlayableSizeX() const override { return sizeX; }
    float PlayableSizeZ() const override { return sizeZ; }
    BuilderEntrance Entrance(const std::string& key) const override {
        const auto found = entrances.find(key);
        // A key that was not set up throws, so a view asking for the wrong entrance cannot go on
        // with a default one.
        if (found == entrances.end()) throw engine::KeyNotFoundError("no entrance \"" + key + "\"");
        return found->second;
    }
    void FlexGrass(const engine::Rect& zone, bool flex, float heightFactor) override {
        // Calls are appended, so their order and repeats can be checked; the blocked slots below
        // keep only the latest call.
        pressed.push_back({zone, flex, heightFactor});
    }
    void InitBuilderBlockedSlots(std::int32_t cellSize, std::int32_t gridSizeX, std::int32_t gridSizeZ) override {
        blockedSlots = {cellSize, gridSizeX, gridSizeZ};
    }
    engine::GameObject& CreateEmptyObject(engine::World& world, std::string_view name, std::string_view layer) override {
        return ProceduralHelper::CreateEmptyObject(world, engine::ShadowCastingMode::Off, false, nullptr, name, layer);
    }
    void CombineMesh(engine::GameObject& object) override {
        ProceduralHelper::CombineMesh(object, false);
        // Counted after the real combine has run, so a call that throws is not counted.
        ++combines;
    }

    struct Press {
        engine::Rect zone;
        bool flex;
        float heightFactor;
    };
    std::shared_ptr<BuilderModel> model;
    float sizeX, sizeZ;
    std::map<std::string, BuilderEntrance> entrances{{"0", {3, -4.0f}}};
    std::vector<Press> pressed;
    std::vector<std::int32_t> blockedSlots;
    int combines = 0;
};

// A building view over a builder model of the fixture's kinds, with the structure templates.
class BuilderViewTest : public BuildingsTest {
protected:
    BuilderViewTest() : BuildingsTest(BuilderViewTables) {
        // The container and the view already exist here, made by their member initialisers. Init
        // is left to the test, which first chooses a size with Location.
        RegisterStructureTemplates(world.Templates());
        container.DraftsTransform = world.CreateGameObject("Drafts");
        container.FoundationsTransform = world.CreateGameObject("Foundations");
        container.WallsTransform = world.CreateGameObject("Walls");
        container.FurnitureTransform = world.CreateGameObject("Furniture");
        container.RoofTransform = world.CreateGameObject("Roof");
        container.RoofPiece = std::string(structure_templates::Roof);
        view.Container = container;
    }

    // A model of sizeX × sizeY foundation cells on a location as large as the view's grids need.
    FakeBuilderLocation& Location(int sizeX, int sizeY) {
        // Replaces the model and the location, so references from an earlier call dangle and edits
        // to the earlier model do not carry over. The extra 4 below is one spare cell of size 2 on
        // each side: 2 cells give 2 * 2 + 4 = 8, a grid of 4.
        model = Model(sizeX, sizeY);
        location = std::make_unique<FakeBuilderLocation>(model, static_cast<float>(2 * sizeX + 4),
                                                         static_cast<float>(2 * sizeY + 4));
        return *location;
    }

    void Frame(double seconds = 1.0 / 60.0) {
        engine::FrameTime time;
        // Frames count from 1, and the elapsed time includes the current frame before the world is
        // stepped, so the first default frame has time 1 / 60 and not 0.
        time.frameCount = ++frames;
        time.deltaTime = time.unscaledDeltaTime = seconds;
        elapsed += seconds;
        time.time = time.unscaledTime = elapsed;
        world.Step(time);
    }
    // Frames until the running roof search has been applied; the worker gets the processor
    // between frames, for at most ten seconds.
    void FinishRoofSearch() {
        // A steady clock is not moved by changes of the system time. On a timeout the loop simply
        // ends, so an unfinished search shows only in the test's own expectations.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (view.RoofSearchRunning() && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
            Frame();
        }
    }
    // One frame to begin the requested search, then its end.
    void RunRoofSearch() {
        // Without this frame no search would be running yet, and the wait would end at once.
        Frame();
        FinishRoofSearch();
        Frame();
    }

    // Declared before the container and the view, because members are initialised in declaration
    // order and those two create their objects in this world.
    engine::World world;
    std::uint64_t frames = 0;
    double elapsed = 0;
    BuilderContainer& container = world.CreateGameObject("BuilderContainer").AddComponent<BuilderContainer>();
    BuilderController& view = world.CreateGameObject("Builder").AddComponent<BuilderController>();
    std::shared_ptr<BuilderModel> model;
    std::unique_ptr<FakeBuilderLocation> location;
};

}  // namespace game::testing
