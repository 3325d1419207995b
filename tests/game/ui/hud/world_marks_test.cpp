/*
 * Checks what the HUD draws over or for the world: the minimap with its exit ring and icons, the
 * loot progress bar and the target ring. Each scene builds its components by hand, moves
 * something, runs a UI frame and reads the resulting transforms, meshes and colours, since the
 * followers catch up during a frame. The progress bars also depend on the manager's clock, which
 * the tests advance separately from the frames. Mesh versions stand in for device uploads where a
 * test has to show that nothing was redrawn.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/render/resources/texture.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/graphic.h"
#include "game/location/placement/placed_views.h"
#include "game/core/factory_manager.h"
#include "game/location/location_description.h"
#include "game/ui/hud/minimap.h"
#include "game/ui/hud/progress_bars.h"
#include "game/ui/kit/follow_ui.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "tests/game/location/location_test_support.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// Of 20 chunks a border of 2 is taken off at both ends, leaving 16 chunks of 8 units, or 128. The
// outer size adds 100 to the whole width, not to each side, which gives 228.
TEST(Minimap, TheExitRingSpansThePlayableChunksAndAHundredBeyond) {
    FactoryManager::Init();
    const LocationDescription arena(
        "arena", engine::Json::ParseNode(testing::LocationJson(
                     R"("chunks_count_x":20,"chunks_count_z":20,"chunk_scale":8,"chunk_border":2)")));
    EXPECT_EQ(MiniMapRenderer::InnerSize(arena), engine::Vector2(128.0f, 128.0f));
    EXPECT_EQ(MiniMapRenderer::OuterSize(arena), engine::Vector2(228.0f, 228.0f));
}

// A minimap wired by hand but not yet initialised: each test calls Init itself, so it can first
// place objects under the location.
struct MinimapScene : ::testing::Test {
    MinimapScene() {
        FactoryManager::Init();
        engine::GameObject& object = ui.world.CreateGameObject("Minimap");
        minimap = &object.AddComponent<MiniMapRenderer>();
        engine::GameObject& stand = ui.world.CreateGameObject("Stand");
        minimap->CameraStand = &stand.GetTransform();
        // The camera is a child of the stand, so moving the stand over the player carries the
        // camera along.
        minimap->Camera = &ui.world.CreateGameObject("Camera", &stand.GetTransform()).AddComponent<engine::Camera>();
        // Switched off here so that the later check proves Init switches it on.
        minimap->Camera->SetEnabled(false);
        engine::GameObject& radar = ui.world.CreateGameObject("Radar");
        minimap->RadarRenderer = &radar.AddComponent<engine::RawImage>();
        ui.Frame();
    }

    UiWorld ui;
    // Declared after ui because it is built in that world, and so it is also destroyed before it.
    FakeHudBattle battle{ui.world};
    MiniMapRenderer* minimap = nullptr;
};

TEST_F(MinimapScene, RendersIntoItsOwnTextureAndFollowsThePlayerUnderTheLocation) {
    minimap->Init(ui.manager, battle);
    const auto& texture = minimap->Texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_FALSE(texture->HasDepth());
    EXPECT_EQ(minimap->Camera->TargetTexture(), texture);
    EXPECT_EQ(minimap->RadarRenderer->GetTexture(), texture) << "the radar shows what the camera draws";
    EXPECT_TRUE(minimap->Camera->Enabled());

    engine::GameObject* zone = minimap->ZoneObject();
    ASSERT_TRUE(zone);
    // The ring hangs under the location rather than under the minimap's own object, so destroying
    // the minimap does not remove it through the hierarchy; it has to be taken down separately.
    EXPECT_EQ(zone->GetTransform().Parent(), &battle.LocationTransform());
    EXPECT_FLOAT_EQ(zone->GetTransform().LocalPosition().y, -5.0f);
    const auto& mesh = zone->GetComponent<engine::MeshFilter>()->SharedMesh();
    // Three rings of four corners: outer edge, inner edge of the band, and the fill. The 30
    // indices make ten triangles, two for each of the band's four sides and two for the fill.
    ASSERT_EQ(mesh->Vertices().size(), 12u);
    EXPECT_EQ(mesh->Indices(0).size(), 30u);
    // The outer corners are transparent; the band's inner edge and the playable fill are not.
    EXPECT_EQ(mesh->Colors()[0].a, 0.0f);
    EXPECT_FLOAT_EQ(mesh->Colors()[4].g, 1.0f);
    EXPECT_FLOAT_EQ(mesh->Colors()[8].r, 0.6f);

    battle.CachedTransform().SetPosition(Vector3(12.0f, 0.0f, -7.0f));
    // Radius is a plain field changed after Init, so the orthographic size has to be taken from it
    // again during the frame.
    minimap->Radius = 40.0f;
    ui.Frame();
    EXPECT_EQ(minimap->CameraStand->Position(), Vector3(12.0f, 0.0f, -7.0f));
    EXPECT_FLOAT_EQ(minimap->Camera->OrthographicSize(), 40.0f);

    engine::Camera* camera = minimap->Camera;  // the camera and radar outlive the minimap that drew into them
    engine::RawImage* radar = minimap->RadarRenderer;
    // The texture, the radar's reference to it and the ring are looked at a frame later, through
    // pointers saved beforehand, because the minimap must not be touched after this.
    ui.world.Destroy(minimap->GetGameObject());
    ui.Frame();
    EXPECT_FALSE(camera->TargetTexture()) << "the texture goes with the minimap";
    EXPECT_FALSE(radar->GetTexture()) << "and the radar lets it go";
    EXPECT_TRUE(battle.LocationTransform().Children().empty()) << "and so does its ring";
}

// Both objects stand under the location before Init runs, which is when the minimap is given the
// battle to mark.
TEST_F(MinimapScene, MarksTheLocationsChestsAndResourcesOnItsLayerWhereTheyStand) {
    engine::GameObject& chest = ui.world.CreateGameObject("Chest", &battle.LocationTransform());
    chest.AddComponent<LocationChestController>();
    chest.GetTransform().SetPosition(Vector3(20.0f, 0.0f, -3.0f));
    engine::GameObject& tree = ui.world.CreateGameObject("Tree", &battle.LocationTransform());
    auto& resource = tree.AddComponent<LocationResourceController>();
    tree.GetTransform().SetPosition(Vector3(-4.0f, 0.0f, 9.0f));
    minimap->Init(ui.manager, battle);
    ui.Frame();

    // Looks at direct children only and returns null when none carries an icon, so the assertions
    // below can tell a missing icon from a misplaced one.
    const auto iconOf = [](engine::GameObject& object) -> engine::GameObject* {
        for (engine::Transform* child : object.GetTransform().Children())
            if (child->GetGameObject().GetComponent<MinimapIconController>()) return &child->GetGameObject();
        return nullptr;
    };
    engine::GameObject* chestIcon = iconOf(chest);
    ASSERT_TRUE(chestIcon) << "the chest is marked";
    EXPECT_EQ(chestIcon->Layer(), MiniMapRendererBase::Layer());
    const Vector3 at = chestIcon->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 20.0f);
    EXPECT_FLOAT_EQ(at.z, -3.0f);
    // The height comes from the layer and not from the chest, which stands at 0. Depths are
    // negated, so a larger layer number lies lower.
    EXPECT_FLOAT_EQ(at.y, -6.5f) << "under the characters, above the resources";
    EXPECT_TRUE(chestIcon->GetComponent<engine::MeshRenderer>()->SharedMaterial()->MainTexture());

    engine::GameObject* treeIcon = iconOf(tree);
    ASSERT_TRUE(treeIcon);
    // The resource is handed its own icon, so that gathering it can put out that mark without a
    // search.
    EXPECT_EQ(resource.MiniMapIconLive.Get(), treeIcon) << "the icon a gathered resource puts out";
    EXPECT_FLOAT_EQ(treeIcon->GetTransform().Position().y, -static_cast<float>(MinimapDepthLayer::Resources));
    EXPECT_FLOAT_EQ(treeIcon->GetTransform().Position().x, -4.0f);
}

// Each other character's icon takes the enemy colour and the corpse colour once the character falls;
// a square whose colour stays is not handed to the device again frame after frame.
TEST_F(MinimapScene, TheCharactersIconsFollowThemAndAreRecolouredOnlyWhenOneFalls) {
    minimap->Init(ui.manager, battle);
    // One entry per character, with its position second and its dead flag last; all three start
    // alive.
    battle.others = {{nullptr, {5, 0, 1}, 0, false}, {nullptr, {-3, 0, 8}, 0, false}, {nullptr, {0, 0, -6}, 0, false}};
    ui.Frame();
    // The icon objects are fetched once and used to the end of the test, which relies on icons
    // being reused by slot and hidden, not destroyed, when the list shrinks.
    const auto icons = minimap->CharacterIcons();
    ASSERT_EQ(icons.size(), 3u);
    const auto square = [&](std::size_t i) { return icons[i]->GetComponent<engine::MeshFilter>()->SharedMesh(); };
    // Requires exactly four colours, so an empty mesh cannot pass, and compares the channels
    // exactly because the colour is copied and not computed.
    const auto paintedAll = [&](std::size_t i, const engine::Color& colour) {
        const auto& colours = square(i)->Colors();
        bool all = colours.size() == 4;
        for (const auto& c : colours) all = all && c.r == colour.r && c.g == colour.g && c.b == colour.b && c.a == colour.a;
        return all;
    };
    // A mesh's version changes when its data is written, so an equal version means the square was
    // left alone.
    std::vector<std::uint64_t> versions;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_TRUE(paintedAll(i, minimap->EnemyIconColor)) << i;
        versions.push_back(square(i)->Version());
    }
    // Three moves of 1 take the first character from x = 5 to 8; the icon's transform has to
    // change while its mesh does not.
    for (int frame = 0; frame < 3; ++frame) {
        battle.others[0].Position.x += 1.0f;
        ui.Frame();
    }
    EXPECT_FLOAT_EQ(icons[0]->GetTransform().Position().x, 8.0f) << "the icon follows its character";
    for (std::size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(square(i)->Version(), versions[i]) << "untouched " << i;

    // Only the second character falls, so its square alone gets a new version, and its icon also
    // drops to the corpse depth.
    battle.others[1].IsDead = true;
    ui.Frame();
    EXPECT_TRUE(paintedAll(1, minimap->CorpseIconColor));
    EXPECT_FLOAT_EQ(icons[1]->GetTransform().Position().y, -static_cast<float>(MinimapDepthLayer::Corpse));
    EXPECT_NE(square(1)->Version(), versions[1]);
    EXPECT_EQ(square(0)->Version(), versions[0]);
    EXPECT_EQ(square(2)->Version(), versions[2]);
    // The new version becomes the baseline, so the next frame shows whether a character that stays
    // dead is painted again.
    versions[1] = square(1)->Version();
    ui.Frame();
    EXPECT_EQ(square(1)->Version(), versions[1]) << "painted once on the fall";

    // A shorter list hands the fallen one's slot to the next character, back in the enemy colour.
    battle.others.erase(battle.others.begin() + 1);
    ui.Frame();
    // Slot 1 now belongs to the living character that was third. Its square still holds the corpse
    // colour, so the repaint must follow the wanted colour and not just the moment of a fall.
    EXPECT_TRUE(paintedAll(1, minimap->EnemyIconColor));
    EXPECT_FALSE(icons[2]->ActiveSelf()) << "the spare icon hides";
    // Nobody falls or moves here, so the repaint can come only from comparing the colour in use
    // with the configured one.
    minimap->EnemyIconColor = {1, 1, 0, 1};
    ui.Frame();
    EXPECT_TRUE(paintedAll(0, minimap->EnemyIconColor)) << "a new colour is taken up";
}

TEST(MinimapIcons, ShowTheirSpriteFromTheAtlases) {
    UiWorld ui;
    engine::SpriteAtlasRegistry atlases;
    // A 2 by 4 sprite at the top left corner of a 4 by 8 texture covers half of each axis. Rows
    // count down from the top and v counts up from the bottom, so v runs from 0.5 to 1.
    engine::AtlasSprite sprite{.name = MiniMapRenderer::ChestIconSprite, .x = 0, .y = 0, .width = 2, .height = 4,
                               .uvMin = {0.0f, 0.5f}, .uvMax = {0.5f, 1.0f}};
    atlases.Add(std::make_shared<engine::SpriteAtlas>("Hud", engine::Texture2D::Solid({1, 0, 0, 1}, 4, 8),
                                                      std::vector<engine::AtlasSprite>{sprite}));
    engine::GameObject& chest = ui.world.CreateGameObject("Chest");
    // The registry is passed in, so the sprite is found in this local atlas whatever other atlases
    // the process holds.
    auto& icon = AddMinimapSpriteIcon(chest.GetTransform(), MiniMapRenderer::ChestIconSprite, 4.0f,
                                      MinimapDepthLayer::Resources, -0.5f, atlases);
    const auto& material = icon.GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(material->MainTexture(), atlases.FindAtlas("Hud")->Texture());
    const auto& uvs = icon.GetGameObject().GetComponent<engine::MeshFilter>()->SharedMesh()->UVs();
    // One pair per corner of the quad: the first has to be the sprite's uvMin and the last its
    // uvMax, not the 0 to 1 of a whole texture.
    ASSERT_EQ(uvs.size(), 4u);
    EXPECT_EQ(uvs.front(), engine::Vector2(0.0f, 0.5f));
    EXPECT_EQ(uvs.back(), engine::Vector2(0.5f, 1.0f));
}

TEST(MinimapIcons, StackByLayerAndKeepTheirHeading) {
    UiWorld ui;
    engine::GameObject& parent = ui.world.CreateGameObject("Wall");
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0)));
    engine::GameObject& object = ui.world.CreateGameObject("Icon", &parent.GetTransform());
    auto& icon = object.AddComponent<MinimapIconController>();
    // Layer and extra depth are set before the first frame, in which the icon initialises itself
    // and takes its height.
    icon.DepthLayer = MinimapDepthLayer::Wall;
    icon.AddDepth = 0.5f;
    icon.AutoUpdate = true;
    ui.Frame();
    EXPECT_TRUE(icon.Inited());
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, -5.5f);
    // The heading is held in world space, 45 degrees by default. With the parent at 80 the local
    // turn has to become 45 - 80 = -35 degrees for the forward vector to stay at (sin 45, cos 45).
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(80.0f), Vector3(0, 1, 0)));
    ui.Frame();
    const Vector3 forward = object.GetTransform().Forward();
    EXPECT_NEAR(forward.x, std::sin(glm::radians(45.0f)), 1e-5);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(45.0f)), 1e-5);
}

// An icon skips turns that would store what it holds: whatever else changed what its heading
// rests on, the next frame shows the heading again.
TEST(MinimapIcons, TurnBackToTheirHeadingWhateverChangedMeanwhile) {
    UiWorld ui;
    engine::GameObject& wall = ui.world.CreateGameObject("Wall");
    wall.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0)));
    engine::GameObject& crate = ui.world.CreateGameObject("Crate");
    crate.GetTransform().SetRotation(glm::angleAxis(glm::radians(-70.0f), Vector3(0, 1, 0)));
    engine::GameObject& object = ui.world.CreateGameObject("Icon", &wall.GetTransform());
    auto& icon = object.AddComponent<MinimapIconController>();
    icon.AutoUpdate = true;
    // Compares the world forward vector, which for a heading of d degrees about y is (sin d, cos
    // d) in x and z; the trace names the step that failed.
    const auto expectHeading = [&](float degrees, const char* after) {
        SCOPED_TRACE(after);
        const Vector3 forward = object.GetTransform().Forward();
        EXPECT_NEAR(forward.x, std::sin(glm::radians(degrees)), 1e-5);
        EXPECT_NEAR(forward.z, std::cos(glm::radians(degrees)), 1e-5);
    };
    ui.Frame();
    // The second frame has nothing to correct, so the changes below meet an icon that has already
    // settled.
    ui.Frame();
    expectHeading(45.0f, "placed");
    // Under the wall's 30 degrees this local turn gives a heading of 40, so the icon must notice
    // that its own rotation was overwritten.
    object.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(10.0f), Vector3(0, 1, 0)));
    ui.Frame();
    expectHeading(45.0f, "turned by something else");
    // The needed local turn goes from 45 - 30 = 15 degrees under the wall to 45 + 70 = 115 under
    // the crate, so a value remembered for the old parent is wrong here.
    object.GetTransform().SetParent(&crate.GetTransform(), false);
    ui.Frame();
    expectHeading(45.0f, "moved under another parent");
    // Without a parent the local turn is the heading itself, so it must fall from 115 to 45.
    object.GetTransform().SetParent(nullptr, false);
    ui.Frame();
    expectHeading(45.0f, "taken off its parent");
    icon.Angle = 90.0f;
    ui.Frame();
    expectHeading(90.0f, "given another angle");
}

// The "loot_progress_bar" pool over the fake game manager's hand-moved clock.
struct ProgressBars : ::testing::Test {
    ProgressBars() {
        // The pooled object is an outer root with the controller and an inner "Root" that holds
        // the follower and the image. The controller shows and hides the inner one.
        pool = AddBattlePool(ui, LootChestProgressBarController::PoolKey, ObjectTemplate{"ProgressBar", [](engine::GameObject& root) {
                                            auto& bar = root.AddComponent<LootChestProgressBarController>();
                                            engine::GameObject& inner = root.GetWorld().CreateGameObject("Root", &root.GetTransform());
                                            bar.Container = {&inner, &inner.GetTransform(), &inner.AddComponent<FollowUi>()};
                                            bar.ProgressBarImage = &inner.AddComponent<engine::Image>();
                                        }});
        target = &ui.world.CreateGameObject("Chest");
        ui.Frame();
    }
    // Takes a bar from the pool and initialises it, as has to be done before Show.
    LootChestProgressBarController& Take() {
        auto& bar = ui.manager.cache->Take<LootChestProgressBarController>(CacheType::Object,
                                                                          LootChestProgressBarController::PoolKey);
        bar.Init(ui.manager, battle.MainCanvas(), battle.MainCamera());
        return bar;
    }
    // A frame with the game clock moved on by the given seconds.
    void Frame(double clock) {
        // The clock moves before the frame, so the bar sees the new time in that same frame.
        // Passing 0 runs a frame during which game time stands still.
        ui.manager.clock.now += clock;
        ui.Frame();
    }

    UiWorld ui;
    FakeHudBattle battle{ui.world};
    std::shared_ptr<ObjectPoolController> pool;
    engine::GameObject* target = nullptr;
};

TEST_F(ProgressBars, FillOnTheGameClockSoAStallDelaysTheEnd) {
    auto& bar = Take();
    bar.Show(target->GetTransform(), 3.0, 1.5f, Vector3(0.0f, 80.0f, 0.0f));
    EXPECT_TRUE(bar.IsPlaing());
    EXPECT_FLOAT_EQ(bar.Container.RootTransform->LocalScale().x, 1.5f);
    // Thirty steps of a thirtieth make one second of the three, hence a fill of one third.
    for (int i = 0; i < 30; ++i) Frame(1.0 / 30.0);
    EXPECT_NEAR(bar.ProgressBarImage->FillAmount(), 1.0f / 3.0f, 1e-3);
    for (int i = 0; i < 30; ++i) Frame(0.0);  // the clock stalls for a second of frames
    EXPECT_NEAR(bar.ProgressBarImage->FillAmount(), 1.0f / 3.0f, 1e-3);
    // Now 1 + 59 / 30 = 2.967 seconds have passed on the clock, just short of the end. The last
    // step adds 0.01 to stay clear of rounding in the summed thirds.
    for (int i = 0; i < 59; ++i) Frame(1.0 / 30.0);
    EXPECT_TRUE(bar.IsPlaing());
    Frame(1.0 / 30.0 + 0.01);
    EXPECT_FALSE(bar.IsPlaing()) << "full: back in its pool";
    // Returning to the pool does not destroy the bar, so the reference can still be read
    // afterwards.
    EXPECT_EQ(pool->FreeCount(), 1u);
    EXPECT_FALSE(bar.Container.Root->ActiveSelf());
}

TEST_F(ProgressBars, AZeroDurationIsFullAndReturnedAtOnce) {
    auto& bar = Take();
    bar.Show(target->GetTransform(), 0.0, 1.0f, Vector3(0.0f));
    // The clock does not move, so the end cannot depend on elapsed time being above zero, and a
    // duration of 0 must not be divided by.
    Frame(0.0);
    EXPECT_FALSE(bar.IsPlaing());
    EXPECT_EQ(pool->FreeCount(), 1u);
}

TEST(TargetRing, FollowsItsTargetOnTheGroundAndHides) {
    UiWorld ui;
    auto& ring = ui.world.CreateGameObject("TargetRing").AddComponent<TargetController>();
    ring.Marker = &ui.world.CreateGameObject("Marker");
    ring.Marker->SetActive(false);
    engine::GameObject& bot = ui.world.CreateGameObject("Bot");
    bot.GetTransform().SetPosition(Vector3(3.0f, 1.7f, 4.0f));
    ring.Show(bot.GetTransform(), 2.0f);
    EXPECT_TRUE(ring.Marker->ActiveSelf());
    bot.GetTransform().SetPosition(Vector3(5.0f, 9.0f, 6.0f));
    ui.Frame();
    // Takes x and z from the bot but its height from GroundHeight, so a bot at y = 9 still has its
    // ring on the ground.
    EXPECT_EQ(ring.Marker->GetTransform().Position(), Vector3(5.0f, TargetController::GroundHeight, 6.0f));
    // A fixed point is used as given, its height of 0.5 included, and replaces the followed
    // target.
    ring.Show(Vector3(1.0f, 0.5f, 1.0f));
    bot.GetTransform().SetPosition(Vector3(8.0f, 0.0f, 8.0f));
    ui.Frame();
    EXPECT_EQ(ring.Marker->GetTransform().Position(), Vector3(1.0f, 0.5f, 1.0f)) << "a fixed show stops following";
    ring.Hide();
    EXPECT_FALSE(ring.Marker->ActiveSelf());
}

}  // namespace
}  // namespace game
