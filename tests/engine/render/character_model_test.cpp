/*
 * Loads the character model from the source tree's content folder, places it in a world and checks
 * its data, its walk pose and its drawn picture. Dressed does the setup for the tests: it
 * instantiates the model, leaves the named parts active and binds a one-state animator to the
 * skin's joints. The first two tests read the result without a device, the walk test moving the
 * pose through Advance. The picture test needs a GL window and is skipped where none opens; it
 * renders two Dressed worlds through the same camera setup and compares them pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_binding.h"
#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/model_instance.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/gl_test_window.h"

using namespace engine;

namespace {

const std::vector<std::string>& Parts() {
    static const std::vector<std::string> parts = {"head_empty",   "head_leather_cap",   "head_iron_helmet",
                                                   "chest_empty",  "chest_leather_vest", "chest_plate_armor",
                                                   "legs_empty",   "legs_leather_pants", "boots_empty",
                                                   "boots_leather_boots"};
    return parts;
}

// The character with one part per group shown and its skeleton driven by a one-state animator.
struct Dressed {
    // Parts and bones are looked up below root, so the model has to be instantiated before either
    // step. The store is local to the constructor, while model keeps the loaded data for as long
    // as the Dressed lives. A model without a skin makes skins.at(0) throw.
    explicit Dressed(const std::string& clip, std::vector<std::string> shown = {"head_empty", "chest_empty",
                                                                                  "legs_empty", "boots_empty"}) {
        AssetStore store(SourceTree() / "content");
        model = store.LoadModel("models/character");
        root = &InstantiateModel(world, *model);
        for (const auto& part : Parts()) {
            auto* node = root->GetTransform().Find("Character/" + part);
            // A missing part is passed over here; the first test is what fails on it. The list in
            // shown replaces the default instead of adding to it, so a caller who wants the helmet
            // has to leave head_empty out and still name the other three groups.
            if (node) node->GetGameObject().SetActive(std::find(shown.begin(), shown.end(), part) != shown.end());
        }
        const auto found = std::find_if(model->animations.begin(), model->animations.end(),
                                        [&](const auto& c) { return c->Name() == clip; });
        auto controller = std::make_shared<AnimatorController>();
        controller->layers = {AnimatorLayerDescription{}};
        // A name that matches no clip gives the state a null clip instead of failing here.
        controller->layers[0].states = {{clip, "", found == model->animations.end() ? nullptr : *found}};
        animator = &root->AddComponent<Animator>();
        animator->SetController(controller);
        std::vector<std::string> bones;
        // Joints are indices into the model's nodes, so each becomes its node's name, in skin
        // order: a joint of 5 takes the name of nodes[5].
        for (int joint : model->skins.at(0).joints) bones.push_back(model->nodes[static_cast<std::size_t>(joint)].name);
        animator->SetSkeleton(SkeletonBinding::FromHierarchy(root->GetTransform(), bones));
    }
    Transform& Bone(const char* name) { return *root->GetTransform().Find(std::string("Character/Hips") + name); }

    World world;
    std::shared_ptr<const Model> model;
    // Both pointers refer to objects made in world, so they are good only while it lives.
    GameObject* root;
    Animator* animator;
};

TEST(CharacterModel, HasItsSkeletonPartsAndClips) {
    Dressed d("idle");
    ASSERT_EQ(d.model->skins.size(), 1u);
    EXPECT_EQ(d.model->skins[0].joints.size(), 17u);
    std::set<std::string> clips;
    for (const auto& c : d.model->animations) clips.insert(c->Name());
    for (const char* name : {"idle", "walk", "run", "hit", "die_back", "die_front", "die_side", "attack_fists", "attack_melee_light",
                             "attack_melee_heavy", "attack_pistol", "reload_pistol", "attack_rifle", "reload_rifle",
                             "attack_shotgun", "reload_shotgun"})
        EXPECT_TRUE(clips.contains(name)) << name;
    for (const auto& c : d.model->animations) {
        EXPECT_EQ(c->IsLooping(), c->Name() == "idle" || c->Name() == "walk" || c->Name() == "run") << c->Name();
        // A melee swing turns its blade's trail on and then fades it, within the clip.
        const bool melee = c->Name() == "attack_melee_light" || c->Name() == "attack_melee_heavy";
        // A fatal check, because the lines below index the first two events.
        ASSERT_EQ(c->Events().size(), melee ? 2u : 0u) << c->Name();
        if (!melee) continue;
        EXPECT_EQ(c->Events()[0].function, "WeaponTrailsOn");
        EXPECT_EQ(c->Events()[1].function, "WeaponTrailsOff");
        EXPECT_GT(c->Events()[1].floatParameter, 0.0f) << "a fade, not a cut";
        // The fade starts at the event's time and lasts floatParameter, so the sum is when it
        // ends. With a time of 0.4 and a fade of 0.2 the clip must be longer than 0.6.
        EXPECT_LT(c->Events()[1].time + c->Events()[1].floatParameter, c->Length()) << c->Name();
    }
    for (const auto& part : Parts()) {
        auto* node = d.root->GetTransform().Find("Character/" + part);
        ASSERT_NE(node, nullptr) << part;
        auto* renderer = node->GetGameObject().GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr) << part;
        // Parts that Dressed switched off are checked as well. The palette check below relies on
        // this test never calling Advance, which would move the bones off their bind pose.
        EXPECT_EQ(renderer->Bones().size(), 17u);
        EXPECT_NO_THROW(renderer->SharedMesh()->CheckDrawable()) << part;
        // At rest every bone sits where its bind pose says: the palette is the identity.
        for (const auto& m : renderer->BonePalette())
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(glm::length(m[c] - Matrix4(1.0f)[c]), 0.0f, 1e-5f) << part;
    }
}

TEST(CharacterModel, TheWalkSwingsTheLegsInTurn) {
    Dressed d("walk");
    auto& left = *d.root->GetTransform().Find("Character/Hips/UpperLeg_L");
    auto& right = *d.root->GetTransform().Find("Character/Hips/UpperLeg_R");
    d.animator->Advance(0.25);
    // The angle carries no direction, so both legs read about 25 degrees. The direction is in the
    // axis: a turn of -25 about x reads as 25 about -x, which makes the dot product of the two
    // axes negative.
    const float l = glm::degrees(glm::angle(left.LocalRotation()));
    const float r = glm::degrees(glm::angle(right.LocalRotation()));
    EXPECT_NEAR(l, 25.0f, 0.5f);
    EXPECT_NEAR(r, 25.0f, 0.5f);
    EXPECT_LT(glm::dot(glm::axis(left.LocalRotation()), glm::axis(right.LocalRotation())), 0.0f) << "opposite ways";
}

class CharacterGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = window.Open("character test", 64, 48);
        if (!device) GTEST_SKIP() << "no display";
    }
    void TearDown() override { window.Close(); }

    // The character from the front, its head near the top of the picture.
    RasterImage Render(Dressed& d, Vector2& headOnScreen) {
        SceneRenderer renderer(d.world);
        auto target = std::make_shared<RenderTexture>(80, 120);
        auto& cameraObject = d.world.CreateGameObject("camera");
        cameraObject.GetTransform().SetPosition({0, 1.1f, 3.2f});
        cameraObject.GetTransform().LookAt({0, 1.0f, 0});
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.SetTargetTexture(target);
        camera.SetBackgroundColor({0, 0, 0, 1});
        // Every picture advances by the same step, so two characters on one clip stand in the same
        // pose and differ only in their parts.
        d.animator->Advance(0.1);
        device->BeginFrame();
        renderer.RenderCameras(*device);
        // ReadPixels takes no target argument, so the camera's texture is made current before
        // reading.
        device->SetRenderTarget(target);
        auto image = device->ReadPixels();
        device->EndFrame();
        const Vector3 head = camera.WorldToScreenPoint({0, 1.72f, 0});
        headOnScreen = {head.x, head.y};
        return *image;
    }

    test_support::GlTestWindow window;
    GlRenderDevice* device = nullptr;
};

TEST_F(CharacterGlTest, AHelmetChangesThePictureWhereTheHeadIs) {
    Dressed bare("idle");
    Dressed helmeted("idle", {"head_iron_helmet", "chest_empty", "legs_empty", "boots_empty"});
    Vector2 head;
    const auto a = Render(bare, head);
    const auto b = Render(helmeted, head);
    int drawn = 0, differHead = 0, differBody = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.PixelAt(x, y) != 0x000000FFu) ++drawn;
            if (a.PixelAt(x, y) == b.PixelAt(x, y)) continue;
            // Rows are stored from the top while head.y counts from the bottom. In a picture 120
            // high, row 19 becomes 100; with head.y at 100, rows 6 to 32 count as head and all
            // others as body.
            const float fromBottom = static_cast<float>(a.height - 1 - y);
            (std::abs(fromBottom - head.y) < 14 ? differHead : differBody)++;
        }
    EXPECT_GT(drawn, 400) << "the character is on the picture";
    EXPECT_GT(differHead, 20);
    EXPECT_EQ(differBody, 0) << "only the head changed";
}

}  // namespace
