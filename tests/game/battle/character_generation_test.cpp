/*
 * Tests how a body is put together from part meshes and textures, and which part a bot's equipment
 * shows. Generation builds three groups of parts; a test passes one part index per group, with -1
 * for a group left empty, and reads back the merged mesh, the blits recorded by a null device or
 * the pixels drawn by a real one. The dressing tests at the end are tables over free functions and
 * need no world.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_commands.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader_registry.h"
#include "engine/render/resources/texture.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/bot_dressing.h"
#include "game/battle/presentation/character_generation_controller.h"
#include "tests/support/gl_test_window.h"

namespace game {
namespace {

// Builds separate triangles from each three vertices in turn, (0, 1, 2), (3, 4, 5) and so on; a
// remainder of one or two vertices gets none. bindScale fills the diagonal of the single bind
// pose, so a merged mesh reveals whose pose it took.
std::shared_ptr<engine::Mesh> PartMesh(int vertices, float bindScale) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vector3> positions(static_cast<std::size_t>(vertices), engine::Vector3(0.0f));
    for (int i = 0; i < vertices; ++i) positions[static_cast<std::size_t>(i)].x = static_cast<float>(i);
    mesh->SetVertices(positions);
    std::vector<std::uint32_t> indices;
    for (int i = 0; i + 2 < vertices; i += 3) indices.insert(indices.end(), {std::uint32_t(i), std::uint32_t(i + 1), std::uint32_t(i + 2)});
    mesh->SetIndices(indices);
    mesh->SetBoneWeights(std::vector<engine::BoneWeight>(static_cast<std::size_t>(vertices)));
    mesh->SetBindPoses({engine::Matrix4(bindScale)});
    return mesh;
}

struct Generation {
    Generation() {
        container = std::make_shared<CharacterGenerationContainerSO>();
        // Each group can be told apart by its numbers: the parts have 3, 6 and 9 vertices and bind
        // scales of 1, 2 and 3. Their texture rectangles are a quarter wide and start at u 0, 0.25
        // and 0.5, leaving the last quarter unused.
        for (int g = 0; g < 3; ++g) {
            CharacterGenerationBodypartsGroup group;
            group.GroupId = "group" + std::to_string(g);
            group.UVClipRect.OfsetUV = {0.25f * g, 0};
            group.UVClipRect.ScaleUV = {0.25f, 1};
            for (int p = 0; p < 2; ++p)
                group.Bodyparts.push_back({PartMesh(3 * (g + 1), static_cast<float>(g + 1)),
                                           engine::Texture2D::Solid({1, 0, 0, 1}), nullptr});
            container->BodypartsGroups.push_back(group);
        }
        auto& object = world.CreateGameObject("body");
        controller = &object.AddComponent<CharacterGenerationController>();
        controller->GenerationContainer = container;
        renderer = &object.AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Morvex/Character")));
    }
    engine::World world;
    std::shared_ptr<CharacterGenerationContainerSO> container;
    CharacterGenerationController* controller;
    engine::SkinnedMeshRenderer* renderer;
};

TEST(CharacterGenerationController, MergesTheChosenPartsWithTheFirstShownGroupsBindPoses) {
    Generation g;
    g.controller->CombineMesh({g.renderer}, {-1, 1, 0});
    const auto mesh = g.renderer->SharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), 6u + 9u) << "the empty head is left out";
    EXPECT_EQ(mesh->BoneWeights().size(), mesh->VertexCount());
    ASSERT_EQ(mesh->BindPoses().size(), 1u);
    EXPECT_EQ(mesh->BindPoses()[0], engine::Matrix4(2.0f)) << "the chest's, the first group with a part";
    EXPECT_EQ(mesh->Indices().size(), 15u);
    // The legs' own indices run from 0 to 8. Shifted by the chest's 6 vertices, the last one
    // becomes 14.
    EXPECT_EQ(mesh->Indices().back(), 14u) << "the legs' indices follow the chest's vertices";

    // Dressing again replaces the generated mesh.
    g.controller->CombineMesh({g.renderer}, {0, -1, -1});
    EXPECT_NE(g.renderer->SharedMesh(), mesh);
    EXPECT_EQ(g.controller->GeneratedMesh(g.renderer), g.renderer->SharedMesh());
}

TEST(CharacterGenerationController, RejectsABadViewAndKeepsTheOldBody) {
    Generation g;
    g.controller->CombineMesh({g.renderer}, {0, 0, 0});
    const auto mesh = g.renderer->SharedMesh();
    // Three kinds of bad view: two indices for three groups, an index of 2 where a group has parts
    // 0 and 1, and a view that shows no part at all.
    EXPECT_THROW(g.controller->CombineMesh({g.renderer}, {0, 0}), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(g.controller->CombineMesh({g.renderer}, {0, 2, 0}), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(g.controller->CombineMesh({g.renderer}, {-1, -1, -1}), engine::ArgumentOutOfRangeError);
    // The same mesh as before, so a view is rejected before the renderer is touched.
    EXPECT_EQ(g.renderer->SharedMesh(), mesh);
}

TEST(CharacterGenerationController, PaintsEachShownPartThroughTheGeneratorBlit) {
    Generation g;
    engine::NullRenderDevice device;
    device.BeginFrame();
    g.controller->GenerateBody({g.renderer}, {1, -1, 0}, true, true, &device);
    device.EndFrame();
    auto blits = device.LastFrameOf<engine::BlitCommand>();
    ASSERT_EQ(blits.size(), 5u) << "a clear, then a painted pass and a copy back per shown part";
    EXPECT_FALSE(blits.front()->material);
    // With the clear removed, entries 0 and 1 belong to the head and 2 and 3 to the legs.
    blits.erase(blits.begin());
    const auto texture = g.controller->GeneratedTexture(g.renderer);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_FALSE(texture->HasDepth());
    // The painted pass reads the generated texture as its source, so its result goes elsewhere and
    // is then copied back. The next part thus paints over what the earlier ones left.
    EXPECT_EQ(blits[0]->source, texture);
    ASSERT_TRUE(blits[0]->material);
    EXPECT_EQ(blits[0]->material->GetShader()->Name(), "Hidden/CharacterGenerator");
    // Scale comes first, then offset: a quarter wide and full height, starting at 0.25 * 2 = 0.5.
    EXPECT_EQ(blits[2]->material->GetVector("_BodyPart_ST"), engine::Vector4(0.25f, 1, 0.5f, 0))
        << "the legs land in their group's rectangle";
    EXPECT_EQ(blits[1]->destination, texture);
    EXPECT_EQ(g.renderer->GetMaterial()->GetTexture("_MainTex"), texture);

    g.controller->Dispose();
    EXPECT_FALSE(g.controller->GeneratedTexture(g.renderer));
    EXPECT_FALSE(g.controller->GeneratedMesh(g.renderer));
}

TEST(CharacterGenerationController, TheGeneratorPaintsEachGroupIntoItsRectangle) {
    test_support::GlTestWindow window;
    auto* device = window.Open("generation test", 64, 48);
    if (!device) GTEST_SKIP() << "no display";
    Generation g;
    auto& groups = g.container->BodypartsGroups;
    groups[0].Bodyparts[0].BodypartTexture2D = engine::Texture2D::Solid({1, 0, 0, 1});
    groups[2].Bodyparts[0].BodypartTexture2D = engine::Texture2D::Solid({0, 1, 0, 1});
    // Only the left half of the legs' texture paints: its mask is black on the right.
    auto mask = std::make_shared<engine::Texture2D>(2, 1, engine::FilterMode::Point);
    mask->SetPixel(0, 0, {1, 1, 1, 1});
    mask->SetPixel(1, 0, {0, 0, 0, 1});
    groups[2].Bodyparts[0].BodypartTexture2DMask = mask;
    device->BeginFrame();
    g.controller->CombineTexture({g.renderer}, {0, -1, 0}, 64, {1, 1, 1, 1}, *device);
    // ReadPixels takes the current render target, so the generated texture has to be bound first.
    device->SetRenderTarget(g.controller->GeneratedTexture(g.renderer));
    const auto image = device->ReadPixels();
    device->EndFrame();
    window.Close();
    ASSERT_TRUE(image);
    // Samples the middle row. The legs' rectangle covers columns 32 to 47 and the mask cuts it at
    // 40: u 0.55 is column 35, painted, and 0.7 is column 44, masked. Colours are packed with red
    // in the highest byte and alpha in the lowest.
    const auto at = [&](float u) { return image->PixelAt(static_cast<int>(u * 64), 32); };
    EXPECT_EQ(at(0.1f), 0xFF0000FFu) << "the head's rectangle: u 0 to 0.25";
    EXPECT_EQ(at(0.55f), 0x00FF00FFu) << "the legs' rectangle, where the mask lets it";
    EXPECT_EQ(at(0.7f), 0x000000FFu) << "masked out";
    EXPECT_EQ(at(0.35f), 0x000000FFu) << "the empty chest's rectangle";
}

TEST(BotDressing, SetPartItemChoosesByCandidatesAliveAndTheEmptyCell) {
    struct Case {
        const char* what;
        int current;
        // In the rows below these are the parts of carried items, the parts of worn items and the
        // part of the empty cell.
        TagStacks stacks;
        bool alive;
        int expected;
    };
    // A living bot keeps its current part while a carried or worn item shows it, then takes the
    // first worn part, then the empty cell's. With 4 carried and 3 worn, a current 4 stays 4,
    // while any other part gives way to 3. For a corpse only carried items count: a current 3 that
    // is merely worn turns into the empty cell's 7.
    const Case cases[] = {
        {"a worn item shows its part", 0, {{}, {3}, -1}, true, 3},
        {"the first worn stack wins", 0, {{}, {3, 5}, -1}, true, 3},
        {"a carried item showing the current part keeps it", 4, {{4}, {3}, -1}, true, 4},
        {"a worn item showing the current part keeps it", 5, {{}, {3, 5}, -1}, true, 5},
        {"nothing worn: the empty cell", 3, {{}, {}, 7}, true, 7},
        {"carried items alone never dress a living bot", 3, {{6}, {}, 7}, true, 7},
        {"a corpse ignores its equipment", 3, {{}, {3}, 7}, false, 7},
        {"a corpse keeps a part it still carries", 3, {{3}, {}, 7}, false, 3},
        {"a looted corpse shows the empty cell", 3, {{}, {}, -1}, false, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SetPartItem(c.current, c.stacks, c.alive), c.expected) << c.what;
}

TEST(BotDressing, TagsToEquipCells) {
    EXPECT_EQ(EquipCellOfTag("weapon"), "0");
    EXPECT_EQ(EquipCellOfTag("boots"), "1");
    EXPECT_EQ(EquipCellOfTag("head"), "2");
    EXPECT_EQ(EquipCellOfTag("quick_3"), "7");
    // A tag without an equipment cell gives an empty string instead of an error.
    EXPECT_EQ(EquipCellOfTag("ring"), "");
    EXPECT_EQ(DressedTags().front(), "head");
    EXPECT_EQ(DressedTags().size(), 7u);
}

}  // namespace
}  // namespace game
