/*
 * Checks how a battle's views, follow camera, effects and name labels answer to what happens to
 * its characters, without reading any pixels. A plain BattleRig runs a battle with simple bodies,
 * while DrawnBattle gives the characters looks, skinned bodies and animators. The tests act mostly
 * on the models, by hitting a character, filling or emptying its cells or queuing an attack, and
 * then read the result from the view. Changes of dress and the hiding of a dead bot's label are
 * checked with no frame in between, whereas animation, camera and trails need Run or Frame first.
 * A rig made with false waits for Start, so that assets and a canvas can be set beforehand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/render/scene/light.h"
#include "engine/base/random.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/render/scene/weapon_trail.h"
#include "engine/resources/model.h"
#include "engine/scene/transform.h"
#include "game/battle/battle_scene_effects.h"
#include "game/render/mobile_shadow.h"
#include "game/render/sun_light_system.h"
#include "game/battle/presentation/bot_character_controller.h"
#include "game/battle/presentation/camera_system_controller.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/character_generation_controller.h"
#include "game/battle/presentation/character_looks.h"
#include "game/battle/presentation/character_name_label.h"
#include "game/battle/presentation/weapon_models.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/actions/attack_location.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "tests/game/battle/drawn_battle.h"

namespace battle_test {
namespace {

// Adds up the vertices of the named meshes, which is what a body merged from exactly those parts
// must have. A name the model lacks adds nothing to the sum.
std::size_t Vertices(const engine::Model& model, const std::vector<std::string>& parts) {
    std::size_t count = 0;
    for (const auto& mesh : model.meshes)
        if (std::find(parts.begin(), parts.end(), mesh.name) != parts.end()) count += mesh.mesh->VertexCount();
    return count;
}

// Puts the weapon in the hero's hand and queues its attack at nothing, the queue cleared first; the
// location the attack reads lives as long as the returned holder.
std::unique_ptr<CharactersAttackLocation> AttackWith(BattleRig& rig, const char* weapon, bool reload) {
    auto& hero = rig.Hero();
    hero.WeaponCell()->Add(*BuildInventoryStack(weapon, engine::Json::ParseNode(R"({"durability": 60})")));
    hero.Actions()->Clear();
    auto location = std::make_unique<CharactersAttackLocation>(*rig.battle->Location()->Characters());
    // The attack keeps a plain pointer to the location, so a caller has to hold the returned owner
    // for as long as the attack may run. The null argument is the missing target.
    hero.Actions()->Add(MakeWeaponAttack(hero, rig.player.get(), location.get(), nullptr, reload));
    return location;
}

engine::SkinnedMeshRenderer& Body(CharacterController& view) { return *view.Container()->BodyRenderer; }

// Cells of the first equipment part; the tests below use cell 2, the head's.
const InventoryCellPtr& EquipCell(CharacterModel& character, std::size_t cell) {
    return character.Equip()->InventoryParts()[0]->Cells()[cell];
}

TEST(CharacterLooks, PutsEachPartAtItsItemsBodyPartNumberAndTheEmptyLookBelowTheFirstItem) {
    engine::AssetStore store(engine::SourceTree() / "content");
    const auto model = store.LoadModel("models/character");
    const std::map<std::string, int> numbers = {{"leather_cap", 21}, {"iron_helmet", 22}, {"leather_vest", 31}};
    // Stands in for the item database: an item missing from the map has no number.
    const auto container = CharacterLooks::Generate(*model, [&](const std::string& item) -> std::optional<int> {
        const auto it = numbers.find(item);
        return it == numbers.end() ? std::nullopt : std::optional<int>(it->second);
    });
    const auto& groups = container->BodypartsGroups;
    ASSERT_EQ(groups.size(), 7u);
    const auto mesh = [&](const std::string& name) {
        for (const auto& m : model->meshes)
            if (m.name == name) return m.mesh;
        return std::shared_ptr<engine::Mesh>();
    };
    // The list runs up to the highest numbered item, so the helmet's 22 gives 23 entries, 0 to 22.
    // In the same way the vest's 31 gives the chest group 32.
    ASSERT_EQ(groups[0].Bodyparts.size(), 23u);
    EXPECT_EQ(groups[0].Bodyparts[0].BodypartMesh, mesh("head_empty"));
    EXPECT_EQ(groups[0].Bodyparts[20].BodypartMesh, mesh("head_empty")) << "the empty head cell's 20";
    EXPECT_EQ(groups[0].Bodyparts[22].BodypartMesh, mesh("head_iron_helmet"));
    ASSERT_EQ(groups[1].Bodyparts.size(), 32u);
    EXPECT_EQ(groups[1].Bodyparts[31].BodypartMesh, mesh("chest_leather_vest"));
    ASSERT_EQ(groups[2].Bodyparts.size(), 1u) << "no legs item in the content: the bare look alone";
    EXPECT_EQ(groups[2].Bodyparts[0].BodypartMesh, mesh("legs_empty"));
    EXPECT_TRUE(groups[4].Bodyparts.empty()) << "nothing worn in a quick cell has a model";

    CharacterLooks looks;
    looks.Generation = container;
    // Fit keeps a number that has an entry in its group and turns the others into -1. Here 22 and
    // 31 are the last entries of their groups and 0 is the bare look, but 41 points into group 4,
    // which is empty.
    EXPECT_EQ(looks.Fit({22, 31, 0, 0, 41, 42, -1}), (std::vector<int>{22, 31, 0, 0, -1, -1, -1}));
}

TEST(BattlePresentation, AHeadlessBattleKeepsPlainBodiesWithNothingToAnimateOrDress) {
    // With no assets given, the battle has no looks to dress its characters from, and the views
    // must cope with a null Animator() and an empty BodyRenderer.
    BattleRig rig;
    EXPECT_EQ(rig.battle->Looks(), nullptr);
    EXPECT_EQ(rig.battle->BodyGenerator(), nullptr);
    auto& view = *rig.battle->PlayerView();
    EXPECT_EQ(view.Animator(), nullptr);
    EXPECT_FALSE(view.Container()->BodyRenderer);
    EXPECT_TRUE(view.Container()->MeshRenderer) << "the coloured body";
    ASSERT_NE(rig.battle->CameraSystem(), nullptr) << "the camera follows headless too: it draws nothing";
}

TEST(BattlePresentation, TheFollowCameraStandsOverThePlayerAtItsAnglesAndDistance) {
    BattleRig rig;
    auto& camera = *rig.battle->CameraSystem();
    ASSERT_NE(camera.LocationCamera, nullptr) << "the location's camera is the rig's";
    rig.Run(0.5);
    // Read after the run, because the camera's rig is compared with where the player stands now.
    const auto hero = rig.Hero().Position();
    EXPECT_NEAR(camera.Transform->Position().x, hero.x, 1e-3f);
    EXPECT_NEAR(camera.Transform->Position().y, 0.75f, 1e-4f);
    EXPECT_NEAR(camera.Transform->Position().z, hero.z, 1e-3f);
    const auto angles = camera.Transform->EulerAngles();
    EXPECT_NEAR(angles.x, 55.0f, 0.01f);
    EXPECT_NEAR(angles.y, 45.0f, 0.01f);
    // The rig's root carries the angles and the camera hangs 25 behind it on the root's own z
    // axis, so changing the distance moves only this local position.
    EXPECT_NEAR(camera.CameraTransform->LocalPosition().z, -25.0f, 1e-3f);
    // The camera looks down at the player from behind its rig.
    const auto eye = camera.CameraTransform->Position();
    EXPECT_NEAR(glm::distance(eye, camera.Transform->Position()), 25.0f, 1e-3f);
    // At 55 degrees down and 25 away the eye stands 25 × sin 55°, about 20.5, above the root, so
    // near 21.2 over the ground.
    EXPECT_GT(eye.y, 15.0f);

    // The effects' fog and shadow follow the camera's distance, their point light the player.
    auto& effects = *rig.battle->Effects();
    // The shadow distance keeps its ratio to the camera's: 29 at 25, so the reduced view's 15
    // gives 29 × 15 / 25 = 17.4.
    EXPECT_NEAR(effects.Shadow().ShadowDistance, 29.0f, 1e-3f);
    const auto root = rig.battle->PlayerView()->FollowPosition();
    const auto forward = rig.battle->PlayerView()->FollowForward();
    const auto light = effects.SunLight().PointLight->GetTransform().Position();
    // The light stands half a unit ahead of the player along its facing, at a fixed height of 2.
    EXPECT_NEAR(light.x, root.x + forward.x * 0.5f, 1e-3f);
    EXPECT_NEAR(light.y, 2.0f, 1e-4f);
    EXPECT_NEAR(light.z, root.z + forward.z * 0.5f, 1e-3f);
    camera.ReduceView(true);
    rig.Run(3.0);
    // Published when the scale moved by more than 0.001: within 29 × 0.001 of 17.4.
    EXPECT_NEAR(effects.Shadow().ShadowDistance, 17.4f, 0.03f) << "the reduced view's 15";

    // Measured from the rig's root, which stands 0.75 over the player.
    rig.battle->PlayerView()->ShakeCamera(1.0f);
    // The shake weakens in a straight line with the distance from the root, reaching zero at 25. A
    // source 0.75 away gives 24.25 / 25 = 0.97.
    EXPECT_NEAR(camera.ShakePower(), (25.0f - 0.75f) / 25.0f, 1e-4f);
    rig.battle->Dispose();
    rig.battle = nullptr;
}

// The gameplay generator is scripted with no draws at all, so any draw from it fails: the drawn
// characters' choices (death falls, damage sounds) come from the presentation stream alone.
TEST(BattlePresentation, DrawnCharactersDrawNothingFromTheGameplayGenerator) {
    DrawnBattle d;
    auto& rig = d.rig;
    // Run before the script is in place, since ordinary play may draw from the gameplay generator.
    rig.Run(0.2);
    const auto* knife = rig.content.Database().Weapons().Find("knife");
    ASSERT_NE(knife, nullptr);
    engine::ScopedRandomScript script;
    for (const auto& bot : rig.Bots()) {
        auto& view = rig.ViewOf(*bot);
        ASSERT_NE(view.Animator(), nullptr);
        // The view is killed directly rather than through its model, so only the presentation's
        // part of a death runs under the empty script.
        view.Kill({0.0f, 0.0f, 1.0f}, knife->get(), 0, false);
        EXPECT_TRUE(view.IsDead());
    }
    rig.battle->PlayerView()->PlaySound("sounds_battle_hit");
    rig.battle->PlayerView()->ShakeCamera(1.0f);
    // Steps the world itself instead of calling rig.Frame(). The frame count goes on from
    // rig.frames, so the world sees no frame number twice.
    for (int frame = 0; frame < 10; ++frame) rig.world.Step([&] {
            engine::FrameTime time;
            time.frameCount = ++rig.frames;
            time.deltaTime = time.unscaledDeltaTime = BattleRig::Dt;
            return time;
        }());
}

TEST(BattlePresentation, ThePlayersBodyIsMergedFromItsEquipmentAndAHelmetChangesTheHead) {
    DrawnBattle d;
    auto& rig = d.rig;
    const auto& model = *rig.battle->Looks()->Model;
    auto& view = *rig.battle->PlayerView();
    ASSERT_NE(view.Animator(), nullptr);
    auto& body = Body(view);
    ASSERT_TRUE(body.SharedMesh());
    EXPECT_EQ(body.Bones().size(), 17u);
    const std::vector<std::string> bare = {"head_empty", "chest_empty", "legs_empty", "boots_empty"};
    // The merged body has to hold the four bare parts and nothing else, so its vertex count equals
    // their sum.
    EXPECT_EQ(body.SharedMesh()->VertexCount(), Vertices(model, bare));
    EXPECT_EQ(rig.battle->BodyGenerator()->GeneratedMesh(&body), body.SharedMesh());

    const auto before = body.SharedMesh();
    EquipCell(rig.Hero(), 2)->Add(*BuildInventoryStack("iron_helmet", engine::Json::ParseNode(R"({"durability": 60})")));
    // Comparing the mesh objects shows that dressing puts a new mesh on the renderer instead of
    // refilling the old one. The vertex counts after it show that only the head part was
    // exchanged.
    EXPECT_NE(body.SharedMesh(), before) << "re-dressed";
    EXPECT_EQ(body.SharedMesh()->VertexCount(), Vertices(model, {"head_iron_helmet", "chest_empty", "legs_empty", "boots_empty"}));
    EquipCell(rig.Hero(), 2)->Remove();
    EXPECT_EQ(body.SharedMesh()->VertexCount(), Vertices(model, bare));
}

TEST(BattlePresentation, ABotIsDressedByItsEquipmentAndItsCorpseByWhatIsLeftOnIt) {
    DrawnBattle d;
    auto& rig = d.rig;
    std::shared_ptr<CharacterModel> brawler;
    for (const auto& bot : rig.Bots())
        if (bot->AvatarId() == "bot_brawler") brawler = bot;
    ASSERT_TRUE(brawler);
    auto* view = dynamic_cast<BotCharacterController*>(rig.battle->ViewOf(*brawler));
    ASSERT_NE(view, nullptr);
    // Parts() holds look numbers by slot name. An item shows its own number, such as 31 for the
    // vest, and an empty cell its slot's round number, 20 for the head and 30 for the chest.
    EXPECT_EQ(view->Parts().at("chest"), 31) << "the leather vest it wears";
    EXPECT_EQ(view->Parts().at("head"), 20) << "the empty head cell";
    const auto dressed = Body(*view).SharedMesh();

    // Carried, not worn: a living bot keeps its look.
    brawler->Inventories()->Add(*BuildInventoryStack("iron_helmet", engine::Json::ParseNode(R"({"durability": 60})")));
    EXPECT_EQ(view->Parts().at("head"), 20);
    EXPECT_EQ(Body(*view).SharedMesh(), dressed);

    // Far more damage than any health here, so the one hit kills.
    brawler->Hit(100000, brawler->Position() + engine::Vector3(0, 0, 1), nullptr, 0, "player", "x");
    ASSERT_TRUE(view->IsDead());
    EXPECT_FALSE(view->ItemsDropped());
    // Dying and dropping are separate steps: the hit leaves ItemsDropped() false until MakeDrop is
    // called. From then on the view is dressed by what the corpse still holds, so taking an item
    // changes its look.
    brawler->MakeDrop();
    EXPECT_TRUE(view->ItemsDropped());
    EXPECT_EQ(view->Parts().at("chest"), 31) << "the vest is still on the corpse";
    // Looted: the corpse shows the empty chest cell's look.
    for (const auto& part : brawler->Inventories()->InventoryParts())
        for (const auto& cell : part->Cells())
            if (cell->Stack() && cell->Stack()->Id() == "leather_vest") cell->Remove();
    EXPECT_EQ(view->Parts().at("chest"), 30);
    EXPECT_EQ(Body(*view).SharedMesh()->VertexCount(),
              Vertices(*rig.battle->Looks()->Model, {"head_empty", "chest_empty", "legs_empty", "boots_empty"}));
}

TEST(BattlePresentation, TheAnimatorWalksAttacksAndFallsWithTheCharacter) {
    DrawnBattle d;
    auto& rig = d.rig;
    auto& view = *rig.battle->PlayerView();
    // Two things go by this name: this is the engine component that plays the clips, while
    // view.Animator() is the game's controller that drives it and owns the hit bend and the
    // ragdoll.
    auto* animator = view.GetGameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    rig.Run(0.2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A bot's attack on the player bends its spine and a killing blow makes a ragdoll of it.
    rig.Hero().Hit(1, rig.Hero().Position() + engine::Vector3(1, 0, 0), nullptr, 0, "bot_brawler", "x");
    rig.Run(0.05);
    EXPECT_GT(glm::length(view.Animator()->HitBend()), 0.1f);
    const auto* knife = rig.content.Database().Weapons().Find("knife");
    ASSERT_NE(knife, nullptr);
    // The weapon is passed along because the choice of fall depends on it. The 0.3 s that follow
    // leave room for the 0.1 s within which a knife's fall turns into a ragdoll.
    rig.Hero().Hit(100000, rig.Hero().Position() + engine::Vector3(0, 0, 1), *knife, 0, "bot_brawler", "x");
    rig.Run(0.3);
    EXPECT_TRUE(view.Animator()->RagdollEnabled()) << "a knife's falls end as a ragdoll within 0.1 s";
    EXPECT_FALSE(animator->Enabled()) << "the bodies move the bones now";
}

// A reload plays the rifle's reload clip at the attack speed over the recharging time: the rifle's
// 0.9 over 2.4 s with the player's modifier of 1.
TEST(BattlePresentation, AReloadPlaysItsAttackOverTheRechargingTime) {
    DrawnBattle d;
    auto& rig = d.rig;
    rig.Run(0.2);
    // Named only to keep it alive: dropping the result would destroy the location while the queued
    // attack still reads it.
    const auto location = AttackWith(rig, "rifle", true);
    rig.Run(0.1);
    auto* animator = rig.battle->PlayerView()->GetGameObject().GetComponent<engine::Animator>();
    // That is 0.375, so the clip runs at three eighths of its own speed.
    EXPECT_NEAR(animator->GetFloat("ActionSpeed"), 0.9f / 2.4f, 1e-5f);
    // The action keeps the attack's name during a reload; only the animator's state, checked
    // below, carries the Reload ending.
    EXPECT_EQ(rig.battle->PlayerView()->Animator()->CurrentAction(), "ActionAttackRangeRifle");
    rig.Run(0.2);
    // Checked a little later than the parameter, so the animator has had time to enter the state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("ActionAttackRangeRifleReload"));
    ASSERT_NE(rig.battle->PlayerView()->Animator()->CurrentWeapon(), nullptr) << "the rifle in hand";
    EXPECT_NE(rig.battle->PlayerView()->Animator()->LeftHandTarget(1), nullptr) << "both hands on it";
}

// A knife's swing lights its trail as the blade leaves the wind-up and fades it after the strike;
// hiding the blade puts the trail out at once.
TEST(BattlePresentation, AMeleeSwingLightsTheBladesTrailAndFadesItAfter) {
    DrawnBattle d;
    auto& rig = d.rig;
    rig.Run(0.2);
    const auto location = AttackWith(rig, "knife", false);
    auto& animator = *rig.battle->PlayerView()->Animator();
    ASSERT_NE(animator.CurrentWeapon(), nullptr) << "the knife in hand";
    // The trail sits on the weapon's model, which hangs under the right hand, so it is looked up
    // from there.
    auto* trail = animator.RightHandTransform->GetGameObject().GetComponentInChildren<engine::WeaponTrail>();
    ASSERT_NE(trail, nullptr) << "a blade has a trail";
    EXPECT_FALSE(trail->IsPlaying()) << "dark until the swing";
    // The swing is sampled once a frame over 45 frames, and the counts are checked with lower
    // bounds so that small changes in clip timing don't break the test.
    int litFrames = 0, fadingFrames = 0, longestRibbon = 0;
    bool litAfterFade = false;
    for (int frame = 0; frame < 45; ++frame) {
        rig.Frame();
        const auto state = trail->GetState();
        if (state == engine::WeaponTrail::State::Playing) {
            ++litFrames;
            // Lit again after it has begun to fade would mean a second swing or a flicker; one
            // swing must go from lit to fading and stay out.
            litAfterFade = litAfterFade || fadingFrames > 0;
        }
        if (state == engine::WeaponTrail::State::Fading) ++fadingFrames;
        longestRibbon = std::max(longestRibbon, trail->SampleCount());
    }
    EXPECT_GE(litFrames, 2) << "lit through the swing";
    EXPECT_GE(fadingFrames, 1) << "faded, not cut, after it";
    EXPECT_FALSE(litAfterFade);
    EXPECT_GE(longestRibbon, 3) << "a ribbon drawn behind the blade";
    EXPECT_FALSE(trail->IsPlaying()) << "out once the swing is over";

    // Lit by hand, with no swing running, so that hiding the blade is tested alone. No frame runs
    // between the hiding and the checks: the trail must be Stopped with no samples left, not
    // Fading.
    animator.WeaponTrailsOn();
    rig.Frame();
    ASSERT_TRUE(trail->IsPlaying());
    animator.ActivateWeapon(false);
    EXPECT_EQ(trail->GetState(), engine::WeaponTrail::State::Stopped);
    EXPECT_EQ(trail->SampleCount(), 0);
}

// Blades carry a trail between their model's trail points; guns carry none.
TEST(BattlePresentation, BladesCarryATrailAlongTheirEdgeAndGunsNone) {
    DrawnBattle d;
    auto& rig = d.rig;
    LooksWeaponSource source(rig.world, rig.battle->Looks(), nullptr);
    auto& hand = rig.world.CreateGameObject("Hand").GetTransform();
    for (const auto& [key, blade] : {std::pair{"knife", true}, {"axe", true}, {"pistol", false}, {"rifle", false}}) {
        const auto weapon = source.Take(key, false);
        ASSERT_NE(weapon, nullptr) << key;
        weapon->AttachTo(hand, false);
        auto* trail = hand.GetGameObject().GetComponentInChildren<engine::WeaponTrail>();
        EXPECT_EQ(trail != nullptr, blade) << key;
        if (trail) {
            EXPECT_GT(trail->Tip.z, trail->Base.z) << key << ": out along the blade";
            EXPECT_GT(glm::distance(trail->Tip, trail->Base), 0.15f) << key;
        }
        // All four weapons use the same hand, so each is disposed of and a frame is run before the
        // next is taken. An axe still hanging there would make the pistol seem to have a trail.
        weapon->Dispose();
        rig.Frame();
    }
}

// The HUD's widgets that follow world points project through the follow camera's view.
TEST(BattlePresentation, TheHudsMainCameraIsTheFollowCamerasView) {
    BattleRig rig;
    rig.Run(0.2);
    const auto& view = rig.battle->MainCamera();
    const auto& camera = *rig.battle->CameraSystem()->LocationCamera;
    EXPECT_EQ(view.targetSize, camera.TargetSize());
    const auto hero = rig.Hero().Position();
    const auto expected = camera.WorldToScreenPoint(hero);
    // The same world point goes through both cameras. Since screen points depend on the target's
    // size as well as on the lens, the sizes are compared first.
    const auto projected = view.camera.WorldToScreen(hero, view.targetSize);
    EXPECT_NEAR(projected.x, expected.x, 0.01f);
    EXPECT_NEAR(projected.y, expected.y, 0.01f);
    // Half the target's width, because the follow camera keeps the player centred.
    EXPECT_NEAR(projected.x, static_cast<float>(view.targetSize.x) / 2, 2.0f) << "the player in the middle";
    rig.battle->Dispose();
    rig.battle = nullptr;
}

// The bots' names hang over them on the HUD's canvas, 16 px over where the neck lands on the
// follow camera's screen; the player's view hides its own, and a dead bot's goes.
TEST(BattlePresentation, ABotsNameHangsOverItsNeckOnTheHudUntilItDies) {
    engine::NullRenderDevice device({1280, 720});
    engine::RenderDevice::SetMain(&device);
    // Nothing is drawn here, so the screen is not taken from the device by a frame: a window test
    // before this one may have left its own.
    engine::Camera::SetScreenSize(device.ScreenSize());
    engine::AssetStore store(engine::SourceTree() / "content");
    // Not started yet: the assets and the canvas have to be in place when Start builds the views,
    // or there would be no label to test.
    BattleRig rig(false);
    auto& canvas = rig.world.CreateGameObject("Hud").AddComponent<engine::Canvas>();
    canvas.SetScreenSize({1280, 720});
    rig.assets = &store;
    rig.battle->HudCanvas = &canvas;
    rig.Start();
    EXPECT_EQ(rig.battle->PlayerView()->NameLabel(), nullptr) << "the player's view hides its name";
    const auto bot = rig.Bots().front();
    auto& view = rig.ViewOf(*bot);
    ASSERT_NE(view.NameLabel(), nullptr);
    auto* label = view.NameLabel()->Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), bot->Name());

    // Next to the player, in the middle of the follow camera's picture.
    bot->SetPosition(rig.Hero().Position() + engine::Vector3(0.5f, 0.0f, 0.0f), true);
    rig.Run(0.2);
    ASSERT_TRUE(label->GetGameObject().ActiveSelf());
    auto& camera = *rig.battle->CameraSystem()->LocationCamera;
    const auto neck = camera.WorldToScreenPoint(view.Container()->NeckTransform->GetTransform().Position());
    engine::Vector2 expected(0.0f);
    // The label is placed in the canvas's own coordinates, so the screen point is lifted by 16
    // pixels first and then converted. Adding 16 after the conversion would depend on the canvas's
    // scale.
    ASSERT_TRUE(engine::RectTransform::ScreenPointToLocalPointInRectangle(canvas.Rect(), {neck.x, neck.y + 16.0f},
                                                                          canvas.EventCamera(), expected));
    const auto at = engine::RectTransform::Of(label->GetGameObject()).AnchoredPosition();
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
    // 640 is half of the 1280 pixel width.
    EXPECT_LT(std::abs(neck.x - 640.0f), 80.0f) << "the bot stands by the player in the middle";

    bot->Hit(100000, bot->Position() + engine::Vector3(0, 0, 1), nullptr, 0, "player", "x");
    // No frame has run since the hit, so the label is hidden by the death itself and not by the
    // next update.
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    rig.battle->Dispose();
    rig.battle = nullptr;
    // The main device points at a local of this test, so it is cleared before that local goes out
    // of scope.
    engine::RenderDevice::SetMain(nullptr);
}

}  // namespace
}  // namespace battle_test
