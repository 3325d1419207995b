/*
 * Tests the controller's own logic with recording fakes in place of the animator, the weapons and
 * the character, so no clip or state graph runs. Scene wires the fakes and a stock of weapons into
 * one controller; a test typically calls Init, drives the controller and reads the fakes' maps,
 * sets and counters. Time passes only through LateStep, and animator states exist only as tags
 * that a test writes by hand. The last test drives a separate death controller with the same fake
 * animator.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/presentation/character_animator_controller.h"

namespace game {
namespace {

// Records what the controller writes; the test says which state tags layer 0 is in.
struct FakeAnimator : ICharacterAnimator {
    void SetFloat(std::string_view n, float v) override { floats[std::string(n)] = v; }
    // A parameter that was not written reads as 0, and the lookup adds no entry to the map. The IK
    // test writes its weights straight into floats for the controller to read back through here.
    float GetFloat(std::string_view n) const override {
        const auto it = floats.find(std::string(n));
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetInteger(std::string_view n, int v) override { ints[std::string(n)] = v; }
    void SetBool(std::string_view n, bool v) override { bools[std::string(n)] = v, calls.push_back("bool " + std::string(n)); }
    void SetTrigger(std::string_view n) override { triggers.insert(std::string(n)), calls.push_back("set " + std::string(n)); }
    void ResetTrigger(std::string_view n) override { triggers.erase(std::string(n)), calls.push_back("reset " + std::string(n)); }
    bool InOrEntering(std::string_view tag) const override { return tags.contains(std::string(tag)); }
    void SetEnabled(bool e) override { enabled = e; }
    void SetLeftHandGoal(const engine::Vector3& p, const engine::Quaternion&, float w) override { goal = p, goalWeight = w; }
    void SetLookAt(const engine::Vector3& p, float w) override { lookAt = p, lookWeight = w; }

    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    // Triggers stay here until the controller resets them or a test clears them, because nothing
    // consumes them as a running animator would.
    std::set<std::string> triggers;
    // Setting a trigger does not change these. A test that wants the controller to see a running
    // action has to put the tag in itself.
    std::set<std::string> tags;
    // Bool and trigger writes in the order they came, including the reset of a trigger that was
    // not set, which leaves no mark in the set. Float and integer writes are not listed.
    std::vector<std::string> calls;
    bool enabled = true;
    engine::Vector3 goal{0.0f}, lookAt{0.0f};
    // goalWeight starts at -1 so that a written weight of 0 can be told from no write at all.
    float goalWeight = -1, lookWeight = 0;
};

// Counts what the controller asks of a weapon. The two left-hand targets stand at (1, 0, 0) and
// (0, 0, 1), so the position of a blended goal shows how much each of them contributed.
struct FakeWeapon : IAnimatorWeapon {
    FakeWeapon(engine::World& world, WeaponMovementAnimation move, WeaponAttackAnimation attack)
        : movement(move), attack(attack) {
        t0 = &world.CreateGameObject("ik0").GetTransform();
        t1 = &world.CreateGameObject("ik1").GetTransform();
        t0->SetPosition({1, 0, 0});
        t1->SetPosition({0, 0, 1});
    }
    WeaponAttackAnimation AttackAnimation() const override { return attack; }
    WeaponMovementAnimation MovementAnimation() const override { return movement; }
    // The same for each fake weapon, whatever its standing movement is. It differs from Rifle,
    // which lets the sneak test see MoveMode change when the rifle is held.
    WeaponMovementAnimation SneakAnimation() const override { return WeaponMovementAnimation::SneakRifle; }
    EWeaponHanding Handing() const override { return EWeaponHanding::Right; }
    engine::Transform* LeftHandTarget(int index) const override { return index == 0 ? t0 : t1; }
    void AttachTo(engine::Transform& hand, bool) override { attachedTo = &hand; }
    void SetActive(bool a) override { active = a; }
    void TrailOn() override { ++trailsOn; }
    void TrailOff(float fadeTime) override {
        ++trailsOff;
        lastFade = fadeTime;
    }
    void PlayStartAttackSound(const engine::Vector3&) override {}
    void PlayAttackSound(const engine::Vector3&) override { ++attackSounds; }
    void PlayEffect() override { ++effects; }
    void PlayHitSound(const engine::Vector3&, const engine::Vector3&) override { ++hitSounds; }
    bool UseTargetBloodSfx() const override { return true; }
    void PlayBreakEffect(engine::Transform&) override { ++breaks; }
    void StopAnimation() override { ++stops; }
    void Dispose() override { disposed = true; }

    WeaponMovementAnimation movement;
    WeaponAttackAnimation attack;
    engine::Transform* t0;
    engine::Transform* t1;
    engine::Transform* attachedTo = nullptr;
    bool active = false, disposed = false;
    float lastFade = -1;
    int trailsOn = 0, trailsOff = 0, attackSounds = 0, effects = 0, hitSounds = 0, breaks = 0, stops = 0;
};

// Hands out the same shared weapon for a key each time and keeps its own reference, so a test can
// still read a weapon's counters after the controller has let it go. An unknown key throws from
// at, which fails the test instead of giving the controller a null weapon.
struct Source : IWeaponModelSource {
    std::shared_ptr<IAnimatorWeapon> Take(const std::string& key, bool) override {
        ++taken;
        return weapons.at(key);
    }
    std::map<std::string, std::shared_ptr<FakeWeapon>> weapons;
    int taken = 0;
};

struct Character : IPresentedCharacter {
    explicit Character(engine::World& world) : root(world.CreateGameObject("character").GetTransform()) {}
    engine::Transform& Root() override { return root; }
    engine::Vector3 HitPoint() const override { return {0, 1, 0}; }
    bool HasBlueprint() const override { return true; }
    void ShowBlueprint(bool s) override { blueprintShown = s; }
    void SetBlueprintTrigger(std::string_view t) override { blueprintTriggers.emplace_back(t); }
    // Half a second between closing the blueprint and hiding it; the stance test steps time around
    // this value.
    float BlueprintDisableTime() const override { return 0.5f; }
    void PlaySound3D(const std::string& id) override { sounds.push_back(id); }
    void PlayBlood(const engine::Vector3&, const engine::Vector3&) override { ++blood; }

    engine::Transform& root;
    // Starts as shown, so a false here can come only from a ShowBlueprint(false) call.
    bool blueprintShown = true;
    std::vector<std::string> blueprintTriggers;
    std::vector<std::string> sounds;
    int blood = 0;
};

struct Scene {
    Scene() : character(world) {
        auto& object = world.CreateGameObject("model");
        controller = &object.AddComponent<CharacterAnimatorController>();
        controller->CharacterContainer = &character;
        controller->Animator = &animator;
        controller->WeaponSource = &source;
        controller->RightHandTransform = &world.CreateGameObject("hand_r").GetTransform();
        rig = &world.CreateGameObject("rig");
        cutLimbs = &world.CreateGameObject("cut_limbs");
        controller->RigObject = rig;
        controller->CutLimbsContainer = cutLimbs;
        controller->SpineTransform = &world.CreateGameObject("spine").GetTransform();
        // Movement and attack are given separately because they act at different moments:
        // SetWeapon picks the left-hand targets by movement, and Attack picks its trigger by
        // attack animation. two_hands shows the difference: it moves as OneHand, which has no
        // target, and gains target 0 only once it attacks.
        const auto add = [&](const char* key, WeaponMovementAnimation m, WeaponAttackAnimation a) {
            source.weapons[key] = std::make_shared<FakeWeapon>(world, m, a);
        };
        add("rifle", WeaponMovementAnimation::Rifle, WeaponAttackAnimation::AutoRifle);
        add("sneak_rifle", WeaponMovementAnimation::SneakRifle, WeaponAttackAnimation::ScoutRifle);
        add("heavy", WeaponMovementAnimation::Heavy, WeaponAttackAnimation::Heavy);
        add("minigun", WeaponMovementAnimation::Minigun, WeaponAttackAnimation::Minigun);
        add("bow", WeaponMovementAnimation::Bow, WeaponAttackAnimation::Bow);
        add("piss", WeaponMovementAnimation::Piss, WeaponAttackAnimation::Fists);
        add("free", WeaponMovementAnimation::Free, WeaponAttackAnimation::Fists);
        add("one_hand", WeaponMovementAnimation::OneHand, WeaponAttackAnimation::OneHand);
        add("sneak_free", WeaponMovementAnimation::SneakFree, WeaponAttackAnimation::Knife);
        add("two_hands", WeaponMovementAnimation::OneHand, WeaponAttackAnimation::TwoHands);
        add("shotgun", WeaponMovementAnimation::Rifle, WeaponAttackAnimation::Shotgun);
        add("pistol", WeaponMovementAnimation::OneHand, WeaponAttackAnimation::Pistol);
    }
    // Has to stay ahead of character, whose constructor creates its root in this world; members
    // are built in the order they are declared.
    engine::World world;
    FakeAnimator animator;
    Source source;
    Character character;
    engine::GameObject* rig;
    engine::GameObject* cutLimbs;
    CharacterAnimatorController* controller;
};

// Packs the set targets into bits so that one number compares both: 0 is none, 1 the first alone,
// 2 the second alone and 3 both.
int Targets(const CharacterAnimatorController& c) {
    return (c.LeftHandTarget(0) ? 1 : 0) + (c.LeftHandTarget(1) ? 2 : 0);
}

TEST(CharacterAnimatorController, StartingTheRunningActionAgainRestartsItWithoutItsTrigger) {
    Scene s;
    s.controller->Init();
    s.controller->StartAction("ActionHeal", 0, 1.5f);
    EXPECT_TRUE(s.animator.triggers.contains("ActionHeal"));
    EXPECT_FALSE(s.animator.triggers.contains("ActionProcessStop"));
    EXPECT_EQ(s.animator.floats["ActionSpeed"], 1.5f);

    // The fake keeps triggers, so without this the ActionHeal of the first start would still be
    // present and the check that the restart does not set it again would fail.
    s.animator.triggers.clear();
    // Stands for the animator having entered the action. With this tag present and the same action
    // name, the start below becomes a restart.
    s.animator.tags = {"ActionProcess"};
    // A restart still carries new values: the index changes from 0 to 2 although the action's own
    // trigger is not set again.
    s.controller->StartAction("ActionHeal", 2, 1);
    EXPECT_FALSE(s.animator.triggers.contains("ActionHeal"));
    EXPECT_TRUE(s.animator.triggers.contains("ActionProcessStop"));
    EXPECT_TRUE(s.animator.triggers.contains("ActionProcess"));
    EXPECT_EQ(s.animator.ints["ActionIndex"], 2);

    // Another action resets the previous one's trigger and sets its own.
    s.controller->StartAction("ActionUseContainer", 0, 1);
    EXPECT_TRUE(s.animator.triggers.contains("ActionUseContainer"));
    // The ActionProcess tag is still set at this point, so the changed name alone makes this a
    // fresh start. The stop trigger left by the restart must be gone as well, since this start is
    // not a restart.
    EXPECT_FALSE(s.animator.triggers.contains("ActionProcessStop"));
    EXPECT_EQ(s.controller->CurrentAction(), "ActionUseContainer");
}

TEST(CharacterAnimatorController, EndingAStanceWithoutAnActionChangesNothing) {
    Scene s;
    s.controller->Init();
    // Drops anything Init wrote, so the list shows only what StopActionStance does.
    s.animator.calls.clear();
    // Even a forced stop does nothing while no action is current.
    s.controller->StopActionStance(true);
    EXPECT_TRUE(s.animator.calls.empty());
    EXPECT_TRUE(s.character.blueprintTriggers.empty());

    // With an action: ActionStop as a bool, the blueprint closes and hides after its disable time.
    s.controller->Build();
    EXPECT_TRUE(s.character.blueprintShown);
    s.controller->StopActionStance(false);
    EXPECT_FALSE(s.animator.bools["ActionStop"]) << "neither forced nor in a stance state";
    EXPECT_EQ(s.character.blueprintTriggers, (std::vector<std::string>{"Open", "Close"}));
    // The disable time is 0.5 s. After this step 0.3 s have passed and the blueprint is still
    // shown; the next step brings the total to 0.6 s. The short third step leaves room for the
    // hiding to come one step after the time has run out.
    s.controller->LateStep(0.3f);
    EXPECT_TRUE(s.character.blueprintShown);
    s.controller->LateStep(0.3f);
    s.controller->LateStep(0.01f);
    EXPECT_FALSE(s.character.blueprintShown);
}

TEST(CharacterAnimatorController, ShapedWeights) {
    struct Case {
        float x, shaped;
    };
    // The expected values fit the square of 1 - (1 - x) * pi / 2, held between 0 and 1. For 0.5
    // that is 1 - 0.785398 = 0.214602, squared 0.046049. At 0.36 the inner value is already just
    // below zero, about -0.0053, so the result is 0, and 1.5 is held at 1.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.36f, 0.0f}, Case{0.5f, 0.046049f},
                         Case{0.8f, 0.470377f}, Case{1.5f, 1.0f}})
        EXPECT_NEAR(CharacterAnimatorController::Shaped(c.x), c.shaped, 1e-5f) << c.x;
}

TEST(CharacterAnimatorController, TheIkPassBlendsTheTwoTargetsAndLooksAhead) {
    Scene s;
    s.controller->Init();
    s.controller->SetWeapon("rifle", false);
    s.animator.floats["LeftHand0WeightIK"] = 0.5f;
    s.animator.floats["LeftHand1WeightIK"] = 1.0f;
    s.controller->IkPass();
    EXPECT_NEAR(s.animator.goalWeight, 1.0f, 1e-6f);
    // The second target at full weight takes the whole goal, although the first has a weight of
    // 0.5. Averaging the two by weight would put the goal a third of the way towards (1, 0, 0),
    // far outside this tolerance.
    EXPECT_NEAR(glm::distance(s.animator.goal, engine::Vector3(0, 0, 1)), 0.0f, 1e-5f);
    // The character's root has not been moved, so the point reads directly as an offset from it:
    // 1.5 up and 2 along z.
    EXPECT_EQ(s.animator.lookAt, engine::Vector3(0, 1.5f, 2));
    EXPECT_EQ(s.animator.lookWeight, 0.5f);
}

TEST(CharacterAnimatorController, SetWeaponPicksTheLeftHandTargetsByMovement) {
    struct Case {
        const char* key;
        int targets;  // bit 0: target 0, bit 1: target 1
    };
    for (const Case c : {Case{"rifle", 3}, Case{"sneak_rifle", 3}, Case{"heavy", 1}, Case{"minigun", 1},
                         Case{"bow", 1}, Case{"free", 0}, Case{"one_hand", 0}, Case{"sneak_free", 0}, Case{"", 0}}) {
        // A fresh scene for each case, so no target can be left over from the weapon before.
        Scene s;
        s.controller->Init();
        s.controller->SetWeapon(c.key, false);
        EXPECT_EQ(Targets(*s.controller), c.targets) << c.key;
    }
    // Piss keeps whatever targets the stance left.
    Scene s;
    s.controller->Init();
    s.controller->SetWeapon("piss", false);
    // No target was set before this weapon was taken, so what is kept here is none.
    EXPECT_EQ(Targets(*s.controller), 0);
}

TEST(CharacterAnimatorController, SetWeaponWithTheSameKeyOnlyEndsTheStance) {
    Scene s;
    s.controller->Init();
    s.controller->SetWeapon("rifle", false);
    auto& rifle = *s.source.weapons["rifle"];
    EXPECT_EQ(rifle.attachedTo, s.controller->RightHandTransform);
    // Holding the rifle upright gives move mode 2. The sneak mode set below comes from the
    // weapon's SneakAnimation instead, and the mode without a weapon is checked at the end.
    EXPECT_EQ(s.animator.ints["MoveMode"], 2);
    s.controller->SetSneakMode(true);
    EXPECT_EQ(s.animator.ints["MoveMode"], 5) << "the weapon's sneak animation";
    s.controller->SetSneakMode(false);
    // Gives the controller an action to end, so that the second SetWeapon with the same key has
    // something visible to do.
    s.controller->Attack(1);
    EXPECT_EQ(s.controller->CurrentAction(), "ActionAttackRangeRifle");
    s.controller->SetWeapon("rifle", false);
    // Still one: the second call with the same key did not go to the source. It only cleared the
    // action, and both left-hand targets are in place afterwards.
    EXPECT_EQ(s.source.taken, 1);
    EXPECT_EQ(s.controller->CurrentAction(), "");
    EXPECT_EQ(Targets(*s.controller), 3);
    s.controller->SetWeapon("", false);
    // The reference is still valid after the controller has dropped the weapon, because the source
    // holds it too.
    EXPECT_TRUE(rifle.disposed);
    EXPECT_FALSE(s.controller->CurrentWeapon());
    EXPECT_EQ(Targets(*s.controller), 0);
    EXPECT_EQ(s.animator.ints["MoveMode"], 0);
    s.controller->SetSneakMode(true);
    // Sneaking without a weapon has its own mode, 4, against the 5 that came from the rifle's
    // sneak animation.
    EXPECT_EQ(s.animator.ints["MoveMode"], 4);
}

TEST(CharacterAnimatorController, AttackTriggersAndTargetsByAttackAnimation) {
    struct Case {
        const char* key;
        const char* trigger;  // empty: nothing starts
        int targets;
    };
    for (const Case c : {Case{"", "ActionAttackMeleeFists", 0}, Case{"free", "ActionAttackMeleeFists", 0},
                         Case{"one_hand", "ActionAttackMeleeOneHand", 0}, Case{"pistol", "ActionAttackRangePistol", 0},
                         Case{"two_hands", "ActionAttackMeleeTwoHands", 1}, Case{"rifle", "ActionAttackRangeRifle", 3},
                         Case{"sneak_rifle", "ActionAttackRangeRifle", 3}, Case{"heavy", "ActionAttackHeavy", 1},
                         Case{"shotgun", "ActionAttackRangeShotgun", 3}, Case{"sneak_free", "", 0},
                         Case{"minigun", "", 1}, Case{"bow", "", 1}}) {
        Scene s;
        s.controller->Init();
        s.controller->SetWeapon(c.key, false);
        // Set before the attack, which passes it on to the animator as ActionSpeed.
        s.controller->SetAttackSpeed(1.25f);
        s.controller->Attack(3);
        EXPECT_EQ(s.controller->CurrentAction(), c.trigger) << c.key;
        // Read after the attack, so this covers targets the attack itself sets: two_hands goes
        // from none to the first. Where nothing starts, the targets are those SetWeapon chose,
        // such as 1 for the minigun and the bow.
        EXPECT_EQ(Targets(*s.controller), c.targets) << c.key;
        if (*c.trigger) {
            EXPECT_EQ(s.animator.ints["ActionIndex"], 3);
            EXPECT_EQ(s.animator.floats["ActionSpeed"], 1.25f);
        }
    }
}

TEST(CharacterAnimatorController, WeaponSoundsAndBloodOnlyForATrueHit) {
    Scene s;
    // A second character in the same world, so the blood of the one being hit is counted apart
    // from that of the one who shoots.
    Character target(s.world);
    s.controller->Init();
    s.controller->PlayWeaponSfx(&target, false);
    EXPECT_EQ(target.blood, 0) << "fists make no sound and shed no blood";
    s.controller->SetWeapon("rifle", false);
    auto& rifle = *s.source.weapons["rifle"];
    // The second argument marks a blank shot: the weapon still sounds, plays its effect and makes
    // its hit sound, but the target does not bleed.
    s.controller->PlayWeaponSfx(&target, true);
    EXPECT_EQ(rifle.attackSounds, 1);
    EXPECT_EQ(rifle.hitSounds, 1);
    EXPECT_EQ(target.blood, 0) << "a blank shot";
    s.controller->PlayWeaponSfx(&target, false);
    EXPECT_EQ(target.blood, 1);
    s.controller->PlayWeaponSfx(nullptr, false);
    EXPECT_EQ(rifle.hitSounds, 2) << "no target, no hit sound";
    // Three calls were made with the rifle in hand: the blank, the true hit and the one without a
    // target. Each plays the effect, while the hit sound came only from the first two.
    EXPECT_EQ(rifle.effects, 3);
    s.controller->BreakWeapon(s.character.root, &target);
    EXPECT_EQ(rifle.breaks, 1);
    s.controller->Attack(0);
    // Stops both sides of the attack: the weapon's own animation, and the character's through the
    // ActionStop trigger. The attack's trigger is reset too, so that a pending attack cannot start
    // after the stop.
    s.controller->StopAnyAttackAnimation();
    EXPECT_EQ(rifle.stops, 1);
    EXPECT_TRUE(s.animator.triggers.contains("ActionStop"));
    EXPECT_FALSE(s.animator.triggers.contains("ActionAttackRangeRifle"));
}

// The clips' events reach the weapon: a trail lights only within a stance, its fade time from the
// event, and a stop event ends the attack on both animators.
TEST(CharacterAnimatorController, ClipEventsDriveTheWeaponsTrailAndStop) {
    Scene s;
    s.controller->Init();
    s.controller->SetWeapon("one_hand", false);
    auto& blade = *s.source.weapons.at("one_hand");
    engine::AnimationEvent on(0.1f, "WeaponTrailsOn");
    engine::AnimationEvent off(0.3f, "WeaponTrailsOff");
    // The event carries the fade time for the trail, and the weapon should receive it unchanged.
    off.floatParameter = 0.2f;
    s.controller->OnAnimationEvent(on);
    EXPECT_EQ(blade.trailsOn, 0) << "no stance: a clip blending out lights nothing";
    s.controller->Attack(1);
    s.controller->OnAnimationEvent(on);
    EXPECT_EQ(blade.trailsOn, 1);
    // Starting an attack may itself have turned the trail off, so the count is taken here and only
    // its growth by one is checked.
    const int offs = blade.trailsOff;
    s.controller->OnAnimationEvent(off);
    EXPECT_EQ(blade.trailsOff, offs + 1);
    EXPECT_FLOAT_EQ(blade.lastFade, 0.2f);
    s.controller->OnAnimationEvent(engine::AnimationEvent(0.4f, "StopAnyAttackAnimation"));
    EXPECT_EQ(blade.stops, 1);
    // A stopped attack leaves ActionStop as the current action rather than none, so having a
    // current action is not enough for the next trail event to light the blade.
    EXPECT_EQ(s.controller->CurrentAction(), "ActionStop");
    s.controller->OnAnimationEvent(on);
    EXPECT_EQ(blade.trailsOn, 1) << "a stopped attack lights nothing";
    s.controller->OnAnimationEvent(engine::AnimationEvent(0.4f, "SomethingElse"));
    // Adds the three counters, so an event with an unknown name is caught whichever of them it
    // moves: one trail on, offs + 1 off and one stop.
    EXPECT_EQ(blade.trailsOn + blade.trailsOff + blade.stops, 1 + offs + 1 + 1) << "other events are not ours";
}

TEST(CharacterAnimatorController, AHitBendsTheSpineAtMostThirtyDegreesAndDecays) {
    // Two unit hits along different axes, a strong one of length 5 and a weak one of length about
    // 0.11. The limit has to hold for the strong hit, and the weak one must still bend the spine
    // visibly.
    for (const engine::Vector3 direction : {engine::Vector3(1, 0, 0), engine::Vector3(0, 0, -1),
                                            engine::Vector3(3, 0, 4), engine::Vector3(-0.1f, 0, 0.05f)}) {
        Scene s;
        s.controller->Init();
        s.controller->StartHitReaction(direction);
        auto* spine = s.controller->SpineTransform;
        float largest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            // LateStep lays its bend over the rotation it finds, so the pose has to be put back
            // before each step. Otherwise the bends of successive frames would add up, and the
            // angle measured below would no longer be that of a single bend.
            spine->SetRotation(engine::Quaternion(1, 0, 0, 0));  // the animation's pose each frame
            s.controller->LateStep(1.0f / 60.0f);
            largest = std::max(largest, glm::degrees(glm::angle(spine->Rotation())));
            EXPECT_LE(glm::length(s.controller->HitBend()), 30.0f + 1e-4f);
        }
        EXPECT_LE(largest, 30.0f + 1e-3f);
        // Without a lower bound, a controller that ignored hits would pass the limit above.
        EXPECT_GT(largest, 0.5f);
        // 120 frames of 1/60 s are two seconds, by which time the bend must be almost gone.
        EXPECT_LT(glm::length(s.controller->HitBend()), 0.1f) << "decayed";
    }
}

// Makes a body that is already moving and has a mass of 2. The velocity shows whether the
// controller brings it to rest, and the mass makes a force multiplied by mass differ from the bare
// force.
engine::Rigidbody& Body(engine::World& world, const char* name) {
    auto& body = world.CreateGameObject(name).AddComponent<engine::Rigidbody>();
    body.SetMass(2.0f);
    body.SetVelocity({9, 9, 9});
    return body;
}

TEST(CharacterAnimatorController, TheRagdollFreezesSevenSecondsAfterDeath) {
    Scene s;
    auto& head = Body(s.world, "head");
    auto& spine = Body(s.world, "spine");
    CharacterRagdollLimb limb;
    auto& limbObject = s.world.CreateGameObject("arm", &s.character.root);
    limb.CutLimbTransform = &limbObject.GetTransform();
    limb.CutLimbRigidbody = &limbObject.AddComponent<engine::Rigidbody>();
    auto& socket = s.world.CreateGameObject("shoulder").AddComponent<engine::Rigidbody>();
    auto& joint = s.world.CreateGameObject("joint").AddComponent<engine::CharacterJoint>();
    // The connection the joint starts with. It is replaced when the limb is cut and has to come
    // back when the ragdoll is switched off.
    joint.SetConnectedBody(&socket);
    limb.MainLimbJoint = &joint;
    auto& pelvis = Body(s.world, "pelvis");
    s.controller->Ragdoll = {&head, &spine, &pelvis};
    // Only the first two bodies of the list, head and spine, take forces from the death view;
    // pelvis is third.
    s.controller->ControlledRagdollCount = 2;
    // The list holds copies of limb, but their pointers name the same objects, so the test can go
    // on reading through limb. The second entry has nothing set and must be passed over without
    // harm.
    s.controller->Limbs = {limb, CharacterRagdollLimb{}};
    s.controller->Init();
    // Init puts the bodies at rest under the animation: kinematic, without gravity and with their
    // starting velocity of 9 cleared.
    EXPECT_TRUE(head.IsKinematic());
    EXPECT_FALSE(head.UseGravity());
    EXPECT_EQ(head.Velocity(), engine::Vector3(0.0f));
    EXPECT_TRUE(limb.CutLimbRigidbody->IsKinematic());
    EXPECT_TRUE(s.animator.enabled);

    // Forces by body key; the second limb reads the short list as not cut.
    const DeathAnimationView view(engine::Json::ParseNode(
        R"({"forces":{"spine":[0,1,0],"pelvis":[1,0,0],"head":[0,0,5]},"cut_limbs":[true],"cut_limbs_sound":["cut"]})"));
    // This view names no delay, so the ragdoll takes over within the call and the animator is
    // switched off.
    s.controller->PlayDeath(&view);
    EXPECT_FALSE(s.animator.enabled);
    EXPECT_TRUE(s.rig->ActiveSelf());
    EXPECT_FALSE(head.IsKinematic());
    EXPECT_TRUE(head.UseGravity());
    // The body was at rest after Init, so the whole velocity comes from the force: 5 along z times
    // the mass of 2 gives 10.
    EXPECT_EQ(head.Velocity(), engine::Vector3(0, 0, 10)) << "the force times the mass";
    EXPECT_EQ(spine.Velocity(), engine::Vector3(0, 2, 0));
    EXPECT_EQ(pelvis.Velocity(), engine::Vector3(0.0f)) << "past the controlled bodies";
    EXPECT_EQ(limbObject.GetTransform().Parent(), &s.cutLimbs->GetTransform());
    EXPECT_FALSE(limb.CutLimbRigidbody->IsKinematic());
    // The joint now holds the severed limb's own body instead of the shoulder.
    EXPECT_EQ(joint.ConnectedBody(), limb.CutLimbRigidbody);
    EXPECT_EQ(s.character.sounds, (std::vector<std::string>{"cut"}));

    double t = 0;
    // Runs to about 6.9 s, just short of the seven. The three further steps below reach about 7.2
    // s, which leaves room for rounding in the summed tenths.
    while (t < 6.9) {
        s.controller->LateStep(0.1f);
        t += 0.1;
    }
    EXPECT_FALSE(s.controller->RagdollFrozen());
    for (int i = 0; i < 3; ++i) s.controller->LateStep(0.1f);
    EXPECT_TRUE(s.controller->RagdollFrozen());
    EXPECT_FALSE(s.rig->ActiveSelf());
    EXPECT_FALSE(s.cutLimbs->ActiveSelf());
    EXPECT_TRUE(head.IsKinematic()) << "frozen bodies simulate no more";
    EXPECT_TRUE(limb.CutLimbRigidbody->IsKinematic());

    // Off again: the limb goes back where it was.
    s.controller->SetRagdoll(false, nullptr);
    EXPECT_EQ(limbObject.GetTransform().Parent(), &s.character.root);
    // Getting the shoulder back requires that the first connection was remembered when the joint
    // was given to the cut limb; the same goes for the limb's parent above.
    EXPECT_EQ(joint.ConnectedBody(), &socket);
    EXPECT_TRUE(s.animator.enabled);
}

TEST(CharacterAnimatorController, ACutLimbWithoutItsSoundIsCutSilently) {
    Scene s;
    auto& first = Body(s.world, "arm_l");
    auto& second = Body(s.world, "arm_r");
    CharacterRagdollLimb a, b;
    // Transform and joint keep their defaults here, so a limb that has only a body must still be
    // set free.
    a.CutLimbRigidbody = &first;
    b.CutLimbRigidbody = &second;
    s.controller->Limbs = {a, b};
    s.controller->Init();
    const DeathAnimationView view(
        engine::Json::ParseNode(R"({"forces":{},"cut_limbs":[true,true],"cut_limbs_sound":["cut"]})"));
    s.controller->PlayDeath(&view);
    EXPECT_FALSE(first.IsKinematic());
    EXPECT_FALSE(second.IsKinematic());
    // Both limbs are cut, but the sound list has one entry. The second limb's index is past its
    // end, which means no sound and no error.
    EXPECT_EQ(s.character.sounds, (std::vector<std::string>{"cut"}));
}

TEST(CharacterAnimatorController, ADeathDelayKeepsTheAnimatorRunning) {
    Scene s;
    s.controller->Init();
    const DeathAnimationView view(engine::Json::ParseNode(
        R"({"forces":{},"cut_limbs":[],"cut_limbs_sound":[],"death_animation_trigger":"Death1",
            "death_animation_delay":0.5})"));
    s.controller->PlayDeath(&view);
    EXPECT_TRUE(s.animator.triggers.contains("Death1"));
    EXPECT_TRUE(s.animator.enabled);
    // The delay is 0.5 s: at 0.3 s the animation still plays, and the next step reaches 0.6 s,
    // where the ragdoll takes over and the animator is switched off.
    s.controller->LateStep(0.3f);
    EXPECT_FALSE(s.controller->RagdollEnabled());
    s.controller->LateStep(0.3f);
    EXPECT_TRUE(s.controller->RagdollEnabled());
    EXPECT_FALSE(s.animator.enabled);
}

// Its own trigger without a death view, the view's fall with one; never a ragdoll.
TEST(CharacterDeathAnimatorController, DiesByItsTriggerAlone) {
    const DeathAnimationView fall(
        engine::Json::ParseNode(R"({"forces": {}, "death_animation_trigger": "die_side", "death_animation_delay": 0.1})"));
    const DeathAnimationView unnamed(engine::Json::ParseNode(R"({"forces": {}})"));
    const struct {
        const DeathAnimationView* view;
        const char* trigger;
    } cases[] = {{nullptr, "Fall"}, {&fall, "die_side"}, {&unnamed, "Fall"}};
    for (const auto& c : cases) {
        engine::World world;
        FakeAnimator animator;
        auto& controller = world.CreateGameObject("npc").AddComponent<CharacterDeathAnimatorController>();
        controller.Animator = &animator;
        controller._deathTrigger = "Fall";
        controller.PlayDeath(c.view);
        // Compares the whole set, so the view's trigger must replace the controller's own rather
        // than join it. A view that names no trigger falls back to "Fall".
        EXPECT_EQ(animator.triggers, std::set<std::string>{c.trigger});
        EXPECT_FALSE(controller.RagdollEnabled());
    }
}

}  // namespace
}  // namespace game
