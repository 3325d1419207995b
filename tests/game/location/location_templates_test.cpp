/*
 * Instantiates the location and structure templates in a bare world and checks what other systems
 * depend on: how many solid and trigger colliders each has, which physics layer the solid ones lie
 * on, and what changes when a resource is gathered. Each test makes its own world and registers
 * the templates before it instantiates one, so counts such as the number of navigation obstacles
 * start fresh.
 */
#include "game/location/placement/location_templates.h"

#include <gtest/gtest.h>


#include <string>
#include <utility>

#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/buildings/view/builder_structure.h"
#include "game/buildings/view/structure_templates.h"
#include "game/core/attack_layer.h"
#include "game/location/placement/placed_views.h"

namespace game {
namespace {

// Expected collider counts over a template's whole hierarchy, split by whether the collider is a
// trigger. A door, for example, has three solid ones and two triggers, and a spawn has neither.
struct TemplateCase {
    std::string_view path;
    int solid;
    int triggers;
};

TEST(LocationTemplatesTest, EveryTemplateCarriesItsBodiesAndCheckersHeadless) {
    engine::World world;
    RegisterLocationTemplates(world.Templates());
    for (const auto& c : {TemplateCase{location_templates::Crate, 1, 2}, TemplateCase{location_templates::Rock, 1, 1},
                          TemplateCase{location_templates::Tree, 1, 0}, TemplateCase{location_templates::Stone, 1, 0},
                          TemplateCase{location_templates::Bush, 0, 1}, TemplateCase{structure_templates::Foundation, 1, 0},
                          TemplateCase{structure_templates::WallReinforced, 1, 0}, TemplateCase{structure_templates::Door, 3, 2},
                          TemplateCase{structure_templates::Table, 1, 0}, TemplateCase{structure_templates::Spawn, 0, 0}}) {
        // Instances from earlier turns stay in the world, but the count walks only this object and
        // its children, so they don't add to it.
        auto& object = world.Instantiate(c.path);
        int solid = 0, triggers = 0;
        // The conditional picks the counter that is incremented, so each collider is counted
        // exactly once.
        for (auto* collider : object.GetComponentsInChildren<engine::Collider>()) ++(collider->IsTrigger() ? triggers : solid);
        EXPECT_EQ(solid, c.solid) << c.path;
        EXPECT_EQ(triggers, c.triggers) << c.path;
    }
    auto& crate = world.Instantiate(location_templates::Crate);
    EXPECT_TRUE(crate.GetComponent<LocationChestController>()->ResourceChecker->IsTrigger());
    auto& rock = world.Instantiate(location_templates::Rock);
    EXPECT_EQ(rock.GetComponent<LocationDecorController>()->ResourceCheckers.size(), 1u);
    auto& bush = world.Instantiate(location_templates::Bush);
    EXPECT_EQ(bush.GetComponentInChildren<LocationBushContainer>()->Items->GetTransform().ChildCount(), 1u);
}

// Strikes are cast against one layer: the walls' and door frames' bodies and a door's leaf lie on
// it; what a character only stands on or walks around does not.
TEST(LocationTemplatesTest, TheBodiesThatStopStrikesLieOnTheAttackLayer) {
    engine::World world;
    RegisterLocationTemplates(world.Templates());
    const int layer = AttackColliderLayer();
    // The layer is reached both by name and by number, and the two must agree.
    EXPECT_EQ(engine::Layers::NameToLayer(AttackColliderLayerName), layer);
    for (const auto& [path, stops] : {std::pair{structure_templates::Wall, true}, std::pair{structure_templates::WallReinforced, true},
                                      std::pair{structure_templates::Door, true}, std::pair{structure_templates::Foundation, false},
                                      std::pair{structure_templates::Table, false}, std::pair{location_templates::Rock, false}}) {
        auto& object = world.Instantiate(path);
        for (auto* collider : object.GetComponentsInChildren<engine::Collider>())
            if (!collider->IsTrigger()) {
                // Compares two truth values, so it works both ways: a wall's solid collider must
                // be on the layer, and a table's must not be.
                EXPECT_EQ(collider->GetGameObject().Layer() == layer, stops) << path;
            }
    }
    auto& door = world.Instantiate(structure_templates::Door);
    // The loop above skips triggers, and the leaf is one, so it is fetched through the container's
    // reference and checked by itself.
    auto* leaf = door.GetComponent<BuilderStructureContainer>()->AttackCollider.Get();
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->IsTrigger()) << "characters pass; the door opens for them";
    EXPECT_EQ(leaf->GetGameObject().Layer(), layer);
}

// The still bodies characters walk around lie on a layer of their own, so that the dead's ragdolls
// can meet them without meeting the characters, who lie on the default one.
TEST(LocationTemplatesTest, TheStillObjectsBodiesLieOnTheStaticWorldLayer) {
    engine::World world;
    RegisterLocationTemplates(world.Templates());
    const int layer = StaticWorldLayer();
    EXPECT_EQ(engine::Layers::NameToLayer(StaticWorldLayerName), layer);
    // Layer 0 is the default one, so a result of 0 would put these bodies together with the
    // characters.
    EXPECT_NE(layer, 0);
    for (const auto path : {location_templates::Crate, location_templates::Rock, location_templates::Tree,
                            location_templates::Stone, structure_templates::Foundation,
                            structure_templates::FoundationReinforced}) {
        auto& object = world.Instantiate(path);
        int solid = 0;
        for (auto* collider : object.GetComponentsInChildren<engine::Collider>())
            if (!collider->IsTrigger()) {
                ++solid;
                EXPECT_EQ(collider->GetGameObject().Layer(), layer) << path;
            }
        // The loop asserts nothing for a template without solid colliders, so this count keeps
        // such a template from passing unnoticed.
        EXPECT_GT(solid, 0) << path;
    }
}

// Compares the state before and after gathering. The collider is disabled and the body deactivated
// rather than destroyed, so the view's references to both can still be read afterwards.
TEST(LocationTemplatesTest, AGatheredObjectStopsBlockingAndLeavesTheMergedMesh) {
    engine::World world;
    RegisterLocationTemplates(world.Templates());
    auto& tree = world.Instantiate(location_templates::Tree);
    auto& view = *tree.GetComponent<LocationResourceController>();
    EXPECT_TRUE(view.ColliderRef->GetGameObject().CompareTag("BuilderObstacle"));
    // The tree is the sole object instantiated in this world, so the obstacle counted here is its
    // own, and the count must fall to zero once it is gathered.
    EXPECT_EQ(engine::Navigation::Of(world).ObstacleCount(), 1u);
    view.SetGathered(true, true);
    EXPECT_TRUE(view.IsGathered());
    EXPECT_FALSE(view.ColliderRef->Enabled());
    EXPECT_EQ(engine::Navigation::Of(world).ObstacleCount(), 0u);
    EXPECT_FALSE(view.Body->ActiveSelf());
}

}  // namespace
}  // namespace game
