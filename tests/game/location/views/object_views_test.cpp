// The views of chests, gatherable objects, bushes and decorations.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/base/source_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/buildings/view/structure_templates.h"
#include "game/location/location_chunk.h"
#include "game/location/placement/location_templates.h"
#include "game/location/placement/placed_views.h"
#include "game/location/procedural_helper.h"
#include "game/location/views/object_view_models.h"
#include "tests/game/location/generator_test_support.h"

namespace game {
namespace {

// One object plays both the placement model and the view model, so a single shared pointer serves
// the bush controller and the walker's set. The factor is fixed at construction, and a position
// handed to it is ignored.
struct Bush final : IPlacementBush, IBushViewModel {
    explicit Bush(float reduce) : reduce(reduce) {}
    const std::string& Id() const override { return id; }
    void SetPosition(const engine::Vector3&) override {}
    float SpeedReduce() const override { return reduce; }
    std::string id = "bush";
    float reduce;
};

// Records what the bush controller does to a character. Speed, sneak and stress are plain stored
// values, while InAnyBush is derived from the set, so it turns false only when the last
// overlapping bush has been removed.
struct Walker final : IBushCharacter {
    bool IsDead() const override { return dead; }
    engine::Event<>& OnDeath() override { return death; }
    engine::Event<const engine::Vector3&, const engine::Vector3&, bool>& OnChangePosition() override { return moved; }
    // A set keyed by pointer: appending the same bush twice still leaves one entry, and a single
    // removal clears it.
    void AppendToBush(const std::shared_ptr<IPlacementBush>& bush) override { bushes.insert(bush); }
    void RemoveFromBush(const std::shared_ptr<IPlacementBush>& bush) override { bushes.erase(bush); }
    bool InAnyBush() const override { return !bushes.empty(); }
    float MoveSpeed() const override { return speed; }
    void SetMoveSpeed(float value) override { speed = value; }
    void SetSneakMode(bool value) override { sneak = value; }
    void ChangeStress(bool value) override { stress = value; }
    // Setting this flag does not raise the death event, so a test can have a character that
    // reports itself dead without any subscriber having been told.
    bool dead = false;
    float speed = 10;
    bool sneak = false;
    bool stress = false;
    std::set<std::shared_ptr<IPlacementBush>> bushes;
    engine::Event<> death;
    engine::Event<const engine::Vector3&, const engine::Vector3&, bool> moved;
};

struct Resource final : IPlacementResource, IResourceViewModel {
    const std::string& Id() const override { return id; }
    void SetPosition(const engine::Vector3&) override {}
    std::int32_t Amount() const override { return amount; }
    // The new value is stored before the event goes out, so a handler that reads Amount() already
    // sees it. The event is raised even when nothing changed: a second SetAmount(0) sends (0, 0),
    // which the tests use to check that gathering is not repeated.
    void SetAmount(std::int32_t value) override {
        const auto old = amount;
        amount = value;
        changed.Raise(old, value);
    }
    engine::Event<std::int32_t, std::int32_t>& OnAmountChanged() override { return changed; }
    std::string id = "tree";
    std::int32_t amount = 3;
    engine::Event<std::int32_t, std::int32_t> changed;
};

// Unlocked() is false for every instance, so the duration alone separates a chest shown open from
// one shown shut.
struct Loot final : IPlacementLoot, IChestViewModel {
    explicit Loot(double duration) : duration(duration) {}
    const std::string& Id() const override { return id; }
    void SetPosition(const engine::Vector3&) override {}
    bool Unlocked() const override { return false; }
    double UnlockDuration() const override { return duration; }
    std::string id = "crate";
    double duration;
};

// Builds a world with the location templates registered and one chunk object. The tests place
// views in it, change a model or move a body, and then step frames where the view needs time or
// physics to react.
class ObjectViewsTest : public ::testing::Test {
protected:
    ObjectViewsTest() {
        auto looks = std::make_shared<TemplateLooks>();
        looks->Object = std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Object"));
        // The lambda captures the fixture and reads its asset store each time it is called, so it
        // must not be called once the fixture is gone.
        looks->Model = [this](std::string_view name) { return assets.LoadModel("models/" + std::string(name)); };
        // Templates have to be registered before any test calls Instantiate with one of their
        // names.
        RegisterLocationTemplates(world.Templates(), looks);
        chunk.Obj = world.CreateGameObject("Chunk");
    }

    // Advances the world by one frame, by default exactly one physics step long. A moved body
    // needs such a call before the tests look at the effects of entering or leaving a bush.
    void Frame(double seconds = engine::PhysicsWorld::FixedStep) {
        engine::FrameTime time;
        time.frameCount = ++frames;
        time.deltaTime = time.unscaledDeltaTime = seconds;
        world.Step(time);
    }
    // Makes a trigger capsule tagged as a character and tied to the given model. The world owns
    // the object; the caller keeps the reference only to move it.
    engine::GameObject& Body(std::shared_ptr<ITriggerCharacter> character, engine::Vector3 at) {
        auto& body = world.CreateGameObject("character");
        body.GetTransform().SetPosition(at);
        auto& trigger = body.AddComponent<DoorTriggerController>();
        trigger.ControllerTag = "character";
        trigger.Character = std::move(character);
        auto& capsule = body.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetIsTrigger(true);
        return body;
    }
    LocationBushController& PlaceBush(std::shared_ptr<Bush> model, engine::Vector3 at) {
        auto& bush = world.Instantiate(location_templates::Bush);
        bush.GetTransform().SetPosition(at);
        auto& view = *bush.GetComponent<LocationBushController>();
        view.Init(std::move(model), chunk, "bush");
        return view;
    }

    // Declared before the world, so it is destroyed after it: the templates held by the world load
    // their models through this store.
    engine::AssetStore assets{engine::SourceTree() / "content"};
    engine::World world;
    std::uint64_t frames = 0;
    LocationChunk chunk;
};

TEST_F(ObjectViewsTest, TwoOverlappingBushesSlowTwiceAndSneakEndsOnlyOutsideBoth) {
    auto first = std::make_shared<Bush>(0.5f);
    auto second = std::make_shared<Bush>(0.5f);
    auto& a = PlaceBush(first, {0, 0, 0});
    auto& b = PlaceBush(second, {1, 0, 0});
    auto walker = std::make_shared<Walker>();
    auto& body = Body(walker, {-5, 0.5f, 0});
    // One step outside both bushes first, so that the next move is a real entry.
    Frame();
    body.GetTransform().SetPosition({-0.6f, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 5.0f);
    EXPECT_TRUE(walker->sneak);
    EXPECT_TRUE(walker->stress);
    body.GetTransform().SetPosition({0.5f, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 2.5f) << "speed × reduce × reduce";
    // The single walker is counted once by each bush.
    EXPECT_EQ(a.InBushCount() + b.InBushCount(), 2u);
    body.GetTransform().SetPosition({1.6f, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 5.0f);
    EXPECT_TRUE(walker->sneak) << "still in the second bush";
    body.GetTransform().SetPosition({6, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 10.0f);
    EXPECT_FALSE(walker->sneak);
    EXPECT_FALSE(walker->stress);

    // A character that died inside keeps its slow; disposing the bush lets its models go.
    body.GetTransform().SetPosition({-0.6f, 0.5f, 0});
    Frame();
    // Only the flag changes here, with no death event, so the exit below meets a character that is
    // already dead and leaves its speed at 5 instead of restoring 10.
    walker->dead = true;
    body.GetTransform().SetPosition({-6, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 5.0f);
    a.Dispose();
    EXPECT_FALSE(walker->InAnyBush());
    EXPECT_EQ(a.InBushCount(), 0u);
}

// Multiplying by a factor of 0 would stop the walker, and dividing by it on the way out could not
// bring the speed back. The speed must therefore stay 10 both inside and after leaving.
TEST_F(ObjectViewsTest, ABushWithoutAPositiveFactorSlowsNobody) {
    PlaceBush(std::make_shared<Bush>(0.0f), {0, 0, 0});
    auto walker = std::make_shared<Walker>();
    auto& body = Body(walker, {-5, 0.5f, 0});
    Frame();
    body.GetTransform().SetPosition({0, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 10.0f);
    EXPECT_TRUE(walker->sneak) << "it still hides";
    body.GetTransform().SetPosition({-5, 0.5f, 0});
    Frame();
    EXPECT_FLOAT_EQ(walker->speed, 10.0f);
}

TEST_F(ObjectViewsTest, AResourceDissolvesOnceWhenItsAmountReachesZero) {
    auto& batch = ProceduralHelper::CreateEmptyObject(world, engine::ShadowCastingMode::Off, false, nullptr, "tree", "Default");
    auto resources = std::make_shared<ResourcesChunk>();
    resources->Obj = batch;
    resources->MeshRenderer = batch.GetComponent<engine::MeshRenderer>();
    resources->MeshFilter = batch.GetComponent<engine::MeshFilter>();
    // The key is the same "tree" that the model returns as its id and that CombineResourceChunk is
    // given below.
    chunk.ResourcesChunks.Set("tree", resources);
    auto& tree = world.Instantiate(location_templates::Tree, &batch.GetTransform());
    auto& view = *tree.GetComponent<LocationResourceController>();
    auto model = std::make_shared<Resource>();
    view.Init(chunk, model);
    // Merging comes after Init, once the view belongs to the chunk; the assertion below makes sure
    // there is geometry to cut out later.
    chunk.CombineResourceChunk("tree");
    int gathered = 0;
    const auto subscription = view.OnGathered.Subscribe([&](LocationResourceController&) { ++gathered; });
    // Fetches the mesh anew on each call instead of keeping a pointer, and counts a missing mesh
    // as zero vertices.
    const auto merged = [&] {
        const auto& mesh = resources->MeshFilter->SharedMesh();
        return mesh ? mesh->VertexCount() : 0u;
    };
    ASSERT_GT(merged(), 0u);

    // Going from 3 to 1 leaves something to gather; only the step from 1 to 0 counts.
    model->SetAmount(1);
    EXPECT_FALSE(view.IsGathered());
    model->SetAmount(0);
    EXPECT_TRUE(view.IsGathered());
    EXPECT_TRUE(view.IsDissolving());
    EXPECT_EQ(gathered, 1);
    EXPECT_FALSE(view.ColliderRef->Enabled());
    EXPECT_EQ(merged(), 0u) << "cut out of the batch";
    model->SetAmount(0);
    EXPECT_EQ(gathered, 1);

    // DissolveSpeed 1: nothing for two thirds of a second, all of it after one, then hidden.
    for (int i = 0; i < 30; ++i) Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(view.DissolveValue(), 0.0f);
    EXPECT_TRUE(view.Body->ActiveSelf());
    // 45 frames make 0.75 s, just past the two thirds where the value starts to rise.
    for (int i = 0; i < 15; ++i) Frame(1.0 / 60.0);
    EXPECT_GT(view.DissolveValue(), 0.0f);
    // At most 65 frames in total, about 1.08 s, which leaves a small margin over the full second;
    // the loop ends early once the dissolve is done.
    for (int i = 0; i < 20 && view.IsDissolving(); ++i) Frame(1.0 / 60.0);
    EXPECT_FALSE(view.IsDissolving());
    EXPECT_FALSE(view.Body->ActiveSelf());
    view.Dispose();
    model->SetAmount(0);
    EXPECT_EQ(gathered, 1);
}

TEST_F(ObjectViewsTest, AChestThatNeedsNoUnlockShowsItsLidOpenAndIsALootTarget) {
    auto& open = world.Instantiate(location_templates::Crate);
    auto& openView = *open.GetComponent<LocationChestController>();
    // An assertion, not an expectation, because the lid is dereferenced right after Init.
    ASSERT_TRUE(openView.ChestLidTransform);
    openView.Init(std::make_shared<Loot>(0.0), 1);
    EXPECT_NE(openView.ChestLidTransform->GetTransform().LocalRotation(), engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(openView.ControllerTag(), "loot");
    EXPECT_TRUE(openView.CheckUse());
    EXPECT_FLOAT_EQ(openView.Radius(), 1.5f);
    EXPECT_EQ(openView.TemplateIndex(), 1);

    auto& shut = world.Instantiate(location_templates::Crate);
    auto& shutView = *shut.GetComponent<LocationChestController>();
    shutView.Init(std::make_shared<Loot>(1.5), 0);
    EXPECT_EQ(shutView.ChestLidTransform->GetTransform().LocalRotation(), engine::Quaternion(1, 0, 0, 0));
    // The checked area has to follow the chest: after the move to x = 10 it covers 10.5 and no
    // longer the starting point.
    shutView.SetPosition({10, 0, 0}, engine::Quaternion(1, 0, 0, 0), engine::Vector3(1));
    EXPECT_TRUE(shutView.ResourceCheckerContainsPoint({10.5f, 0.5f, 0}));
    EXPECT_FALSE(shutView.ResourceCheckerContainsPoint({0, 0.5f, 0}));
}

// The same point is tested before and after the list is emptied, so the second result comes from
// the missing checkers and not from a point that was never covered.
TEST_F(ObjectViewsTest, ADecorationWithoutCheckersBlocksNoSlot) {
    auto& rock = world.Instantiate(location_templates::Rock);
    auto& view = *rock.GetComponent<LocationDecorController>();
    EXPECT_TRUE(view.ResourceCheckerContainsPoint({0, 0.5f, 0}));
    view.ResourceCheckers.clear();
    EXPECT_FALSE(view.ResourceCheckerContainsPoint({0, 0.5f, 0}));
}

TEST(ResourceCellsTest, AnObjectGatheredInTheBattleFreesTheBuildingCellsItBlocked) {
    testing::ArenaScene scene(4242);
    scene.controller.Init(scene.Inputs());
    // Adds up the counts per cell rather than the number of cells, so a cell blocked by two
    // objects still shows a drop when one of them goes.
    const auto blocked = [&] {
        int cells = 0;
        for (const auto& [key, count] : scene.controller.BuilderBlockedSlots()) cells += count;
        return cells;
    };
    scene.controller.InitBuilderBlockedSlots(2, testing::TheArena().description->GridSizeX(),
                                             testing::TheArena().description->GridSizeZ());
    const int before = blocked();
    auto& view = *scene.controller.Resources().front().second;
    // Calls the view's handler directly, without going through a model; the repeated (0, 0) call
    // below must not lower the counts again.
    view.OnAmountChanged(1, 0);
    EXPECT_LT(blocked(), before);
    const int after = blocked();
    view.OnAmountChanged(0, 0);
    EXPECT_EQ(blocked(), after) << "freed once";
}

}  // namespace
}  // namespace game
