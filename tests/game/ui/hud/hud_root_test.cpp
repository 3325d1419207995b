/*
 * Checks the HUD's logic without a graphics device, through the state its controllers expose: fill
 * amounts, label texts, sprites, active objects and the fake host's flags. The fixture builds the
 * HUD in its constructor, and a test starts it with Init once its player, terms or buttons are in
 * place. From there tests act on the model side, changing health, durability or effects, raising
 * sight and target events or switching the UI mode, and read back what the HUD's subscriptions
 * made of it. Animations advance only when the test runs frames, so a check made straight after a
 * change sees the immediate reaction. The last tests work without the fixture's Init, on single
 * components or on HUDs built for one screen size.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/dpad_controller.h"
#include "game/ui/hud/health_bars.h"
#include "tests/game/ui/hud/hud_content.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace hud_test {
namespace {

// The built HUD over a fake battle whose player is a dressed "hero" of 100 health.
struct HudRoot : ::testing::Test {
    // Builds the HUD but does not start it, so that a test can still change the player, add terms
    // or plug in buttons before Init reads them.
    HudRoot() {
        battle.Wear(HudContent::Make("hero"));
        built = BuildBattleHud(ui.world);
        ui.Frame();
    }
    // The body runs before the members are destroyed, so the HUD is disposed while the world and
    // battle it is subscribed to still exist. A test that disposes the HUD itself must clear
    // inited, or Dispose would run twice.
    ~HudRoot() override {
        if (inited) hud().Dispose();
    }
    // The screen size goes first because Init reads it to choose the canvas scaling. Selecting
    // Main comes last, when the HUD is already listening for the mode.
    void Init(engine::Vector2Int screen = {1280, 720}) {
        hud().Container.MainCanvas->SetScreenSize(screen);
        hud().Init(ui.manager, battle);
        battle.uiSelection.SetItem(&UiState::Main);
        inited = true;
    }
    BattleUiController& hud() { return *built.Root; }
    MainUiController& main() { return *hud().Container.MainUiController; }
    HealthController& playerBar() { return *main().Container.HealthController; }
    HealthController& enemyBar() { return *main().Container.EnemyHealthController; }
    DurabilityController& durability() { return *main().Container.DurabilityController; }
    // Hands out the live resource of the character's stats, so SetAmount on it reaches the bars
    // and the vignette by their own subscriptions.
    LimitedResource& Health(CharacterModel& character) { return character.Stats()->Get<LimitedResource>("health"); }
    // The cell must hold something, as its stack is dereferenced. A stack without durability fails
    // the reference cast with std::bad_cast, which ends the test.
    IDurabilityInventoryStack& Worn(const std::string& tag) {
        return dynamic_cast<IDurabilityInventoryStack&>(*battle.CharacterModelView().GetEquipCell(tag)->Stack());
    }
    const std::string& SpriteOf(engine::Image* image) { return image->GetSprite()->name; }

    // The order of these members matters: the content comes first, since the world, the battle's
    // characters and the HUD are made after it, and destruction runs the other way round.
    HudContent content;
    UiWorld ui;
    FakeHudBattle battle{ui.world};
    BattleHud built;
    bool inited = false;
};

// With 100 health the limit is 20. A fall from 30 to 19 flashes, 50 to 21 stays above the limit, 5
// to 10 is a rise, and the last case repeats the first with the HUD hidden.
TEST_F(HudRoot, TheVignetteFlashesOnlyOnAFallBelowAFifthWhileTheHudIsShown) {
    struct Case {
        double from, to;
        bool shown;
        bool flashes;
    };
    Init();
    auto& health = Health(battle.PlayerCharacter());
    auto& vignette = *hud().DamageVignet();
    for (const Case& c : std::vector<Case>{{30, 19, true, true},
                                           {50, 21, true, false},
                                           {5, 10, true, false},
                                           {30, 19, false, false}}) {
        health.SetAmount(c.from);
        // Setting the start amount can itself flash: the third case goes from 21 down to 5 while
        // the HUD is shown. A flash lasts two seconds, so 2.1 clears it before the change under
        // test.
        ui.Run(2.1);  // any earlier flash has faded
        ASSERT_EQ(vignette.FadeLevel(), 0.0f);
        hud().EnableUi(c.shown);
        health.SetAmount(c.to);
        EXPECT_EQ(vignette.FadeLevel() > 0.0f, c.flashes) << c.from << " -> " << c.to << " shown " << c.shown;
    }
    // A full flash fades over two seconds, the shown alpha following the curve.
    hud().EnableUi(true);
    // Health stands at 19 after the last case, so it is first raised to 30 to make the next step a
    // fall from above the limit to below it.
    health.SetAmount(30);
    health.SetAmount(10);
    ui.Run(1.0);
    EXPECT_NEAR(vignette.FadeLevel(), 0.5f, 0.02f);
    EXPECT_NEAR(vignette.Image->RendererAlpha(), vignette.Curve.Evaluate(vignette.FadeLevel()), 1e-6f);
    // Together with the second already run this makes 2.05, just past the end of the fade.
    ui.Run(1.05);
    EXPECT_EQ(vignette.FadeLevel(), 0.0f);
    // Unlike a flash, this does not fade by itself: half a second later the image is still fully
    // opaque.
    vignette.ShowInstant();
    ui.Run(0.5);
    EXPECT_EQ(vignette.Image->RendererAlpha(), 1.0f);
}

// The ratios are 1.6, 1.33 and 1.78, so 1280x800 sits exactly on the limit and still gets 0.6.
// Each size needs a HUD of its own, because the match value is chosen in Init.
TEST_F(HudRoot, AScreenOfAtMostSixteenByTenMatchesTheHeightLess) {
    for (const auto& [screen, match] : std::vector<std::pair<engine::Vector2Int, float>>{
             {{1280, 800}, 0.6f}, {{1024, 768}, 0.6f}, {{1280, 720}, 1.0f}}) {
        auto hud = BuildBattleHud(ui.world);
        hud.Root->Container.MainCanvas->SetScreenSize(screen);
        hud.Root->Init(ui.manager, battle);
        EXPECT_EQ(hud.Root->Container.MainCanvasScaler->MatchWidthOrHeight(), match) << screen.x << "x" << screen.y;
        hud.Root->Dispose();
    }
}

TEST_F(HudRoot, OnlyTheMainModeShowsTheHudAndHidingItSwitchesTheUseSearchOffWithASound) {
    // The selection is handed the address of the state, and static storage keeps that address
    // valid beyond the test body.
    static const UiState inventory("Inventory");
    Init();
    engine::GameObject& panel = *main().Container.RootGo;
    auto& dpad = *hud().Container.DpadController;
    EXPECT_TRUE(panel.ActiveInHierarchy());
    EXPECT_TRUE(dpad.IsEnabled());
    // Having no mode selected at all hides the HUD just as another screen's mode does.
    for (const UiState* mode : {&inventory, static_cast<const UiState*>(nullptr)}) {
        battle.uiSelection.SetItem(mode);
        EXPECT_FALSE(panel.ActiveInHierarchy());
        EXPECT_FALSE(dpad.Container.DpadObject->ActiveInHierarchy());
        EXPECT_FALSE(dpad.IsEnabled());
        EXPECT_FALSE(battle.useTargetChecker);
    }
    // One sound for each of the two selections, though the HUD was already hidden at the second.
    // Init's selection of Main added none.
    EXPECT_EQ(ui.manager.sound.Count("sounds_builder_open_plan"), 2);
    battle.uiSelection.SetItem(&UiState::Main);
    EXPECT_TRUE(panel.ActiveInHierarchy());
    EXPECT_TRUE(battle.useTargetChecker);
    EXPECT_EQ(dpad.FingerIndex(), -1);
    // Coming back to Main is silent, so the count has not moved.
    EXPECT_EQ(ui.manager.sound.Count("sounds_builder_open_plan"), 2);
}

// The bar has two sources, the selected target and the character in sight. The target wins while
// there is one, and the one in sight is remembered meanwhile.
TEST_F(HudRoot, TheEnemyBarShowsTheSelectedTargetBeforeTheOneInSight) {
    Init();
    auto seen = HudContent::Make("foe", "foe_seen");
    auto picked = HudContent::Make("foe", "foe_picked");
    EXPECT_FALSE(enemyBar().Container.RootGo->ActiveSelf());
    battle.targetChange.Raise(picked);
    // Sight changes after the target here, which shows that the choice goes by source and not by
    // the latest event.
    battle.visionChange.Raise(seen);
    EXPECT_EQ(enemyBar().Character(), picked.get());
    EXPECT_TRUE(enemyBar().Container.RootGo->ActiveSelf());
    // No new sight event is raised, so the bar has to fall back on the character it was told of
    // earlier.
    battle.targetChange.Raise(nullptr);
    EXPECT_EQ(enemyBar().Character(), seen.get());
    battle.visionChange.Raise(nullptr);
    EXPECT_EQ(enemyBar().Character(), nullptr);
    EXPECT_FALSE(enemyBar().Container.RootGo->ActiveSelf());
    // The bar let go of the last one: its health no longer reaches the bar.
    Health(*seen).SetAmount(1);
    // The label keeps the last text drawn; had the bar still been listening, it would be moving
    // towards 1.
    EXPECT_EQ(enemyBar().Container.HealthAmountLabel->Text(), "100");
}

TEST_F(HudRoot, ANameIsTranslatedUnlessTheViewSaysItIsAlreadyLocalised) {
    // "casper" has a term on purpose: only because a translation exists does the untranslated name
    // on the bar prove that the lookup was skipped.
    ui.manager.localization.AddTerms("English", {{"grim_bob", "Grim Bob"}, {"casper", "Friendly"}});
    Init();
    EXPECT_EQ(playerBar().Container.CharacterNameLabel->Text(), "Player One");
    battle.visionChange.Raise(HudContent::Make("foe", "grim_bob"));
    EXPECT_EQ(enemyBar().Container.CharacterNameLabel->Text(), "Grim Bob");
    battle.visionChange.Raise(HudContent::Make("ghost", "casper"));
    EXPECT_EQ(enemyBar().Container.CharacterNameLabel->Text(), "casper");
    // Puts a translatable name back on the bar, so that the language switch has something to
    // change.
    battle.visionChange.Raise(HudContent::Make("foe", "grim_bob"));
    ui.manager.localization.AddTerms("German", {{"grim_bob", "Grimmer Bob"}});
    // No character event follows, so the new text can only come from the bar reacting to the
    // language change itself.
    ui.manager.localization.SetCurrentLanguage("German");
    EXPECT_EQ(enemyBar().Container.CharacterNameLabel->Text(), "Grimmer Bob");
}

// A button of another screen, logging its calls.
class LoggedButton final : public IHudButtonController, public IQuickButtonController {
public:
    // All the buttons of a test write to one log, which makes the order between them visible. The
    // log is held by reference and must outlive them.
    LoggedButton(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Init(IUiGameManager&, IBattleHudHost&) override { _log.push_back("init " + _name); }
    // The quick-slot form of Init logs the id it is given and not the button's own name, so the
    // log shows which slot the panel assigned.
    void Init(IUiGameManager&, IBattleHudHost&, const std::string& id) override { _log.push_back("init " + id); }
    void Dispose() override { _log.push_back("dispose " + _name); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

TEST_F(HudRoot, ThePanelStartsAndEndsItsButtonsInOrderAndNamesTheQuickSlotsByPosition) {
    std::vector<std::string> log;
    LoggedButton use(log, "use"), attack(log, "attack"), reload(log, "reload"), first(log, "first"),
        second(log, "second");
    auto& c = main().Container;
    // The buttons must be in the container before Init, since that is when the panel starts them.
    c.UseController = &use;
    c.AttackController = &attack;
    c.ReloadButtonController = &reload;
    c.QuickButtonControllers = {&first, &second};
    Init();
    EXPECT_EQ(log, (std::vector<std::string>{"init use", "init attack", "init reload", "init quick_1", "init quick_2"}));
    log.clear();
    hud().Dispose();
    // The buttons are locals of this test and are gone when the fixture's destructor runs, so the
    // HUD must not be disposed again there.
    inited = false;
    EXPECT_EQ(log, (std::vector<std::string>{"dispose use", "dispose attack", "dispose reload", "dispose first",
                                             "dispose second"}));
}

// Out of 100 health, "salve" adds 5 x 5 = 25, so the by-time layer reaches 0.75 ahead of the bar
// at 0.5. "burn" takes 4 x 3 = 12, so the bar itself drops to 0.38 and the layers behind it mark
// the present 0.5.
TEST_F(HudRoot, TheBarsDrawTheHealthToComeInTheHotColourAndTheHealthToLoseInTheDotColour) {
    Init();
    auto& hero = battle.PlayerCharacter();
    const auto& view = *References::Instance().AvatarsView().At("hero");
    const auto& c = playerBar().Container;
    struct Case {
        const char* effect;
        float bar, byTime, back;
        engine::Color barColor, byTimeColor, backColor;
    };
    // 50 health and five ticks of 5 to come, or four of -3 to lose.
    for (const Case& k : std::vector<Case>{
             {"salve", 0.5f, 0.75f, 0.5f, view.DefaultColor(), view.HotColor(), view.DeltaColor()},
             {"burn", 0.38f, 0.5f, 0.5f, view.DefaultColor(), view.DeltaColor(), view.DotColor()}}) {
        // Removes the previous case's effect, which would otherwise count towards this forecast as
        // well.
        hero.Effects()->Clear();
        Health(hero).SetAmount(50);
        HudContent::AddEffect(hero, k.effect);
        // Redraws without animation, so the amounts can be read with no frame in between.
        playerBar().Reset();
        EXPECT_NEAR(c.Bar->FillAmount(), k.bar, 1e-6f) << k.effect;
        EXPECT_NEAR(c.BarByTime->FillAmount(), k.byTime, 1e-6f) << k.effect;
        EXPECT_NEAR(c.BarBack->FillAmount(), k.back, 1e-6f) << k.effect;
        EXPECT_EQ(c.Bar->GetColor().r, k.barColor.r) << k.effect;
        EXPECT_EQ(c.BarByTime->GetColor().r, k.byTimeColor.r) << k.effect;
        EXPECT_EQ(c.BarBack->GetColor().r, k.backColor.r) << k.effect;
        // The number is the present health in both cases; the forecast shows only in the fills.
        EXPECT_EQ(c.HealthAmountLabel->Text(), "50");
    }
}

TEST_F(HudRoot, ABarLettingGoOfAHitTargetBeforeItsAnimationStartsDrawsNothingMore) {
    Init();
    auto foe = HudContent::Make("foe", "foe_seen");
    battle.visionChange.Raise(foe);
    // A killing hit and the target leaving sight in one frame, as a death does.
    Health(*foe).SetAmount(0);
    // The animation counts as running as soon as the health changes, before any frame has drawn
    // it.
    EXPECT_TRUE(enemyBar().IsAnimated());
    battle.visionChange.Raise(nullptr);
    EXPECT_FALSE(enemyBar().IsAnimated());
    ui.Run(0.5);
    EXPECT_EQ(enemyBar().Character(), nullptr);
    // Neither the 0 of the hit nor a later frame reached the label, which still has the text from
    // when the foe came into sight.
    EXPECT_EQ(enemyBar().Container.HealthAmountLabel->Text(), "100");
}

TEST_F(HudRoot, ASecondChangeWithinTheAnimationRestartsItFromTheFractionReached) {
    Init();
    auto& health = Health(battle.PlayerCharacter());
    health.SetAmount(60);
    EXPECT_TRUE(playerBar().IsAnimated());
    // Long enough to leave 1.0 and too short to reach 0.6, so the second change lands in the
    // middle of the animation.
    ui.Run(0.2);
    const float reached = playerBar().DrawnAmount();
    EXPECT_LT(reached, 1.0f);
    EXPECT_GT(reached, 0.6f);
    health.SetAmount(30.7);
    ui.Frame();  // the new animation starts
    ui.Frame();
    // Just below the fraction reached and still above the new target: the restart jumps neither
    // back to 1.0 nor ahead to 0.307.
    EXPECT_LT(playerBar().DrawnAmount(), reached);
    EXPECT_GT(playerBar().DrawnAmount(), 0.307f);
    ui.Run(0.45);
    EXPECT_FALSE(playerBar().IsAnimated());
    EXPECT_NEAR(playerBar().DrawnAmount(), 0.307f, 1e-5f);
    EXPECT_EQ(playerBar().Container.HealthAmountLabel->Text(), "30") << "the end label truncates as the frames do";
    // A change below a thousandth is no change.
    health.SetAmount(30.7005);
    EXPECT_FALSE(playerBar().IsAnimated());
}

TEST_F(HudRoot, AHiddenBarRedrawsAtOnce) {
    Init();
    hud().EnableUi(false);
    // The same kind of change would start an animation on a shown bar. Here no frame is run before
    // the checks, so the bar must have drawn 0.4 inside this call.
    Health(battle.PlayerCharacter()).SetAmount(40);
    EXPECT_FALSE(playerBar().IsAnimated());
    EXPECT_EQ(playerBar().Container.HealthAmountLabel->Text(), "40");
    EXPECT_NEAR(playerBar().Container.Bar->FillAmount(), 0.4f, 1e-6f);
}

TEST_F(HudRoot, TheDurabilityPanelShowsWhileAWornPartIsBelowAQuarter) {
    Init();
    const auto& c = durability().Container;
    // The helmet at 30 %; the pocket's charm at 10 % has no part and is passed over.
    EXPECT_EQ(durability().BrokenCount(), 0);
    EXPECT_FALSE(c.RootGo->ActiveSelf());
    EXPECT_EQ(SpriteOf(c.Weapon), c.SteelarmWeaponNormal->name);
    EXPECT_EQ(SpriteOf(c.Head), c.HeadNormal->name);

    // Four points are 10 % here, so the helmet's maximum is 40 and it goes from 12 points to 8.
    Worn("head").ChangeDurability(-4);  // 20 %
    EXPECT_EQ(durability().BrokenCount(), 1);
    EXPECT_TRUE(c.RootGo->ActiveSelf());
    EXPECT_EQ(SpriteOf(c.Head), c.HeadBroken->name);

    // 10 of 40 points is exactly a quarter and no longer counts as broken: the limit itself
    // belongs to the normal side.
    Worn("head").ChangeDurability(2);  // 25 %
    EXPECT_EQ(durability().BrokenCount(), 0);
    EXPECT_FALSE(c.RootGo->ActiveSelf());
    EXPECT_EQ(SpriteOf(c.Head), c.HeadNormal->name);

    Worn("weapon").ChangeDurability(-40);  // 20 %: the melee sprite's broken one
    EXPECT_EQ(SpriteOf(c.Weapon), c.SteelarmWeaponBroken->name);
    EXPECT_TRUE(c.RootGo->ActiveSelf());
}

TEST_F(HudRoot, AnEmptyWeaponCellShowsTheNormalMeleeSprite) {
    // Replaces the hero dressed by the fixture. It has to happen before Init, which hands the
    // panel the equipment to follow.
    battle.Wear(HudContent::Make("ghost"));
    Init();
    const auto& c = durability().Container;
    EXPECT_TRUE(battle.CharacterModelView().GetEquipCell("weapon")->IsEmpty());
    EXPECT_EQ(SpriteOf(c.Weapon), c.SteelarmWeaponNormal->name);
    EXPECT_FALSE(c.RootGo->ActiveSelf());
}

TEST_F(HudRoot, ARunningEffectRedrawsTheBarAndAHiddenOneAtOnce) {
    Init();
    hud().EnableUi(false);
    Health(battle.PlayerCharacter()).SetAmount(50);
    // Adding the effect alone must redraw the bar, with no Reset and no frame: 50 health and 25 to
    // come make 0.75.
    HudContent::AddEffect(battle.PlayerCharacter(), "salve");
    EXPECT_NEAR(playerBar().DrawnByTimeAmount(), 0.75f, 1e-6f);
}

// Without a maximum there is no fraction to compute, so the bar has to settle on 0 rather than
// divide by it.
TEST_F(HudRoot, ABarOfACharacterWithoutMaximumHealthIsEmpty) {
    Init();
    battle.visionChange.Raise(HudContent::Make("hollow"));
    EXPECT_EQ(enemyBar().Container.Bar->FillAmount(), 0.0f);
    EXPECT_EQ(enemyBar().Container.BarBack->FillAmount(), 0.0f);
    EXPECT_EQ(enemyBar().Container.HealthAmountLabel->Text(), "0");
}

TEST_F(HudRoot, DisposingTheHudEndsItsSubscriptions) {
    Init();
    EXPECT_EQ(ui.manager.dialogs.OverlayDialogs(), hud().Container.OverlayDialogsController);
    // From here on each change below repeats one that the running HUD reacts to, and must now
    // leave it as it was.
    hud().Dispose();
    EXPECT_EQ(ui.manager.dialogs.OverlayDialogs(), nullptr) << "the holder goes with the battle";
    inited = false;
    auto& health = Health(battle.PlayerCharacter());
    health.SetAmount(30);
    health.SetAmount(10);
    EXPECT_EQ(hud().DamageVignet()->FadeLevel(), 0.0f);
    EXPECT_FALSE(playerBar().IsAnimated());
    battle.visionChange.Raise(HudContent::Make("foe"));
    EXPECT_EQ(enemyBar().Character(), nullptr);
    // While subscribed, the HUD would answer an empty selection by switching the use search off.
    battle.uiSelection.SetItem(nullptr);
    EXPECT_TRUE(battle.useTargetChecker);
    // This leaves the helmet 2 of its 40 points, which a listening panel would count as broken.
    Worn("head").ChangeDurability(-10);
    EXPECT_EQ(durability().BrokenCount(), 0);
}

// A missing entry must surface as a KeyNotFoundError whose text names the table or action, so that
// a gap in the content can be found from the message. ADD_FAILURE inside each try catches the case
// where nothing is thrown.
TEST(HudFaults, AbsentEntriesTheBarsReadAreErrorsNamingTheirTable) {
    {
        // The block ends this content before the second one below is made, as the HUD reads its
        // tables through a shared instance and not from an argument.
        HudContent content;
        UiWorld ui;
        FakeHudBattle battle(ui.world);
        auto& bar = ui.world.CreateGameObject("Bar").AddComponent<HealthController>();
        bar.Init(ui.manager, battle);
        auto nameless = HudContent::Make("nameless");
        try {
            bar.Attach(*nameless);
            ADD_FAILURE() << "attached without a view";
        } catch (const engine::KeyNotFoundError& error) {
            EXPECT_NE(std::string(error.what()).find("avatars_view"), std::string::npos) << error.what();
        }
        battle.Wear(HudContent::Make("brute"));
        auto& panel = ui.world.CreateGameObject("Panel").AddComponent<DurabilityController>();
        try {
            panel.Init(ui.manager, battle.CharacterModelView());
            ADD_FAILURE() << "a weapon without a view was drawn";
        } catch (const engine::KeyNotFoundError& error) {
            EXPECT_NE(std::string(error.what()).find("weapon_views"), std::string::npos) << error.what();
        }
        // Init threw partway, so Dispose has to cope with a panel that was never fully started.
        panel.Dispose();
    }
    // Empties the whole actions table. The foe's view is still there, so Attach gets as far as
    // drawing and fails on the health forecast.
    HudContent content([](const RawNodePtr& document) { document->Set("actions", RawNode::Make()); });
    UiWorld ui;
    FakeHudBattle battle(ui.world);
    auto& bar = ui.world.CreateGameObject("Bar").AddComponent<HealthController>();
    bar.Init(ui.manager, battle);
    auto foe = HudContent::Make("foe");
    try {
        bar.Attach(*foe);
        ADD_FAILURE() << "drawn without the preview action";
    } catch (const engine::KeyNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("calc_heal_amount_by_time"), std::string::npos) << error.what();
    }
    // The foe is declared last and so destroyed first; the bar lets go of it while it is still
    // alive.
    bar.Detach();
}

// The two images swap roles with the direction. On a fall the front jumps and the back trails
// after it, on a rise the back jumps and the front catches up, so the gap between them shows the
// change.
TEST(BarAnimation, TheBackMarksTheFallThenFollowsAndBlinksFromWhite) {
    UiWorld ui;
    engine::GameObject& object = ui.world.CreateGameObject("Bar");
    auto& bar = object.AddComponent<BarAnimation>();
    bar.Bar = &ui.world.CreateGameObject("Fill", &object.GetTransform()).AddComponent<engine::Image>();
    bar.BarBack = &ui.world.CreateGameObject("Back", &object.GetTransform()).AddComponent<engine::Image>();
    // Sets the starting point without animating, so the next call is a plain fall from 1.0 to 0.5.
    bar.SetValue(1.0f);
    bar.AnimateValue(0.5f);
    ui.Frame();
    EXPECT_EQ(bar.Bar->FillAmount(), 0.5f) << "the front jumps down";
    EXPECT_LT(bar.BarBack->FillAmount(), 1.0f);
    // The blink runs from white to the fall colour, so early on the green channel is still above
    // its final value.
    EXPECT_GT(bar.BarBack->GetColor().g, bar.DecColor.g) << "still near white";
    ui.Run(3.0);
    EXPECT_FALSE(bar.IsAnimating());
    EXPECT_EQ(bar.BarBack->FillAmount(), 0.5f);
    bar.AnimateValue(0.8f);
    ui.Frame();
    EXPECT_EQ(bar.BarBack->FillAmount(), 0.8f) << "the back jumps up";
    EXPECT_LT(bar.Bar->FillAmount(), 0.8f);
    ui.Run(3.0);
    EXPECT_EQ(bar.Bar->FillAmount(), 0.8f);
    EXPECT_EQ(bar.BarBack->GetColor().g, bar.IncColor.g);
}

}  // namespace
}  // namespace hud_test

namespace hud_test {
namespace {

// Whatever the screen's shape, every panel of the HUD lies wholly on it.
TEST_F(HudRoot, EveryPanelStaysOnScreensOfEveryShape) {
    // The ratios run from 1.33 to 2.37 and fall on both sides of the 1.6 limit, so both canvas
    // match values are covered.
    for (const engine::Vector2Int screen : {engine::Vector2Int{1024, 768}, engine::Vector2Int{1280, 800},
                                            engine::Vector2Int{1280, 720}, engine::Vector2Int{2560, 1080}}) {
        auto hud = BuildBattleHud(ui.world);
        hud.Root->Container.MainCanvas->SetScreenSize(screen);
        hud.Root->Init(ui.manager, battle);
        // Gives the canvas a frame to lay itself out at this size before the corners are read.
        ui.Frame();
        for (const char* name : {"PlayerHealth", "EnemyHealth", "Durability", "Minimap", "AttackButton", "UseButton",
                                 "ReloadButton", "QuickButton1", "QuickButton3", "LifePlayers", "ZoneInfo",
                                 "ZoneNotice", "Notifications"}) {
            engine::GameObject* object = nullptr;
            // The argument true takes in inactive objects too, which is needed because the enemy
            // bar and the durability panel start hidden.
            for (auto* rect : hud.Root->GetGameObject().GetComponentsInChildren<engine::RectTransform>(true))
                if (rect->GetGameObject().Name() == name) object = &rect->GetGameObject();
            ASSERT_NE(object, nullptr) << name;
            // Corner 0 is the lowest in x and y and corner 2 the highest, so these two are enough
            // to bound the panel.
            const auto corners = engine::RectTransform::Of(*object).GetWorldCorners();
            const auto where = ::testing::Message() << name << " on " << screen.x << "x" << screen.y << ": "
                                                    << corners[0].x << ", " << corners[0].y << " to " << corners[2].x
                                                    << ", " << corners[2].y;
            // Half a pixel for the rounding of a panel flush with an edge.
            EXPECT_GE(corners[0].x, -0.5f) << where;
            EXPECT_GE(corners[0].y, -0.5f) << where;
            EXPECT_LE(corners[2].x, static_cast<float>(screen.x) + 0.5f) << where;
            EXPECT_LE(corners[2].y, static_cast<float>(screen.y) + 0.5f) << where;
        }
        hud.Root->Dispose();
        // Takes this HUD out of the world after it has ended its subscriptions, so the next size
        // starts without it.
        ui.world.Destroy(hud.Root->GetGameObject());
    }
}

}  // namespace
}  // namespace hud_test
