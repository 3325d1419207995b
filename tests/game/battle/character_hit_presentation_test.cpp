/*
 * Checks what a weapon strike shows and sounds like: the hit sound, the blood on the target and
 * the miss notice over the attacker. Most tests set up Aiming on a drawn battle, which puts an
 * attack into the player's action list and runs a frame, and then raise verdicts by hand on the
 * attack's OnHit, so no strike has to be timed. One test compares the content's tables without
 * striking, and the last runs a sound manager on a silent device and counts the clips it asks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/null_audio_device.h"
#include "engine/base/random.h"
#include "engine/render/particles/particle_system.h"
#include "game/battle/presentation/character_looks.h"
#include "game/battle/presentation/skinned_character.h"
#include "game/characters/actions/attack_location.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/shell/sound/audio_clip_loader.h"
#include "game/shell/sound/audio_views.h"
#include "game/shell/sound/sound_manager.h"
#include "game/shell/sound/sound_source.h"
#include "tests/game/battle/drawn_battle.h"

namespace battle_test {
namespace {

// The player with a rifle aiming at a bot beside it, its attack view started; what the player's
// presentation plays and what notices rise are recorded.
struct Aiming {
    // The bot is placed 2 units along x from the player before the attack is made, and the old
    // actions are cleared before it is added. Both recorders capture this, so an Aiming must stay
    // where it was built while they are attached.
    explicit Aiming(DrawnBattle& drawn) : rig(drawn.rig) {
        rig.Run(0.2);
        auto& hero = rig.Hero();
        hero.WeaponCell()->Add(*BuildInventoryStack("rifle", engine::Json::ParseNode(R"({"durability": 60})")));
        target = rig.Bots().front();
        target->SetPosition(hero.Position() + engine::Vector3(2.0f, 0.0f, 0.0f), true);
        hero.Actions()->Clear();
        attack = MakeWeaponAttack(hero, rig.player.get(), &location, target.get(), false);
        hero.Actions()->Add(attack);
        Presentation(*rig.battle->PlayerView()).Sounds = [this](const std::string& id) { sounds.push_back(id); };
        notices = rig.battle->FloatingNotice.Subscribe(
            [this](CharacterController&, const std::string& term) { terms.push_back(term); });
        // After this frame the player's view is expected to have the bot's view as its Target,
        // which the first test asserts before it strikes.
        rig.Frame();
    }
    // The battle outlives this object, because the tests declare the DrawnBattle first; a notice
    // raised later would otherwise write into a destroyed terms.
    ~Aiming() { notices.Disconnect(); }

    static CharacterPresentation& Presentation(CharacterController& view) {
        return *view.GetGameObject().GetComponent<CharacterPresentation>();
    }
    // Null until a blow has made the target bleed. Later blows reuse the same system, so tests may
    // keep the pointer and compare it.
    const engine::ParticleSystem* Blood() const { return Presentation(rig.ViewOf(*target)).Blood(); }
    // A strike's verdict as the attack raises it; only presentation draws may follow.
    void Strike(StrikeVerdict verdict) {
        // Nothing is pushed into the script, so gameplay has no prepared values to draw while the
        // verdict is raised.
        engine::ScopedRandomScript gameplay;
        attack->OnHit().Raise(static_cast<std::int32_t>(verdict));
    }

    BattleRig& rig;
    // The attack is given the address of this object, so it is a member and not a local of the
    // constructor.
    CharactersAttackLocation location{*rig.battle->Location()->Characters()};
    std::shared_ptr<CharacterModel> target;
    std::shared_ptr<IWeaponAttackAction> attack;
    std::vector<std::string> sounds;
    std::vector<std::string> terms;
    engine::Connection notices;
};

TEST(CharacterHitPresentation, AMissSaysSoOverTheAttackerAndSpillsNoBlood) {
    DrawnBattle d;
    Aiming aim(d);
    ASSERT_EQ(aim.rig.battle->PlayerView()->Target.Item(), &aim.rig.ViewOf(*aim.target)) << "the attack's target";
    aim.Strike(StrikeVerdict::Miss);
    EXPECT_EQ(aim.terms, std::vector<std::string>{CharacterController::MissNotice});
    EXPECT_EQ(aim.Blood(), nullptr);
    // The recorder is not emptied between the strikes, so a count still at 1 means the blank added
    // nothing to the miss before it.
    aim.Strike(StrikeVerdict::Blank);
    EXPECT_EQ(aim.terms.size(), 1u) << "a blank shot is no miss";
    EXPECT_EQ(aim.Blood(), nullptr) << "nor does it bleed";
}

TEST(CharacterHitPresentation, ALandedBlowSoundsAndBleedsTheTargetAtItsChest) {
    DrawnBattle d;
    Aiming aim(d);
    aim.Strike(StrikeVerdict::True);
    EXPECT_EQ(aim.sounds, std::vector<std::string>{CharacterLooks::BulletHitSound});
    EXPECT_TRUE(aim.terms.empty());
    const auto* blood = aim.Blood();
    ASSERT_NE(blood, nullptr);
    // Stops the test on an empty list, because front() below needs at least one particle.
    ASSERT_FALSE(blood->Particles().empty());
    const auto chest = Aiming::Presentation(aim.rig.ViewOf(*aim.target)).HitPoint();
    EXPECT_LT(glm::distance(blood->Particles().front().position, chest), 0.2f);
    // Points from the player to the bot, roughly +x here. A dot product above 0.3 lets the spray's
    // up axis lean as much as about 72 degrees from that line, so the check is on the side it goes
    // to and not on an exact angle.
    const auto away = aim.target->Position() - aim.rig.Hero().Position();
    EXPECT_GT(glm::dot(blood->GetTransform().Up(), glm::normalize(away)), 0.3f) << "sprayed away from the shot";

    // The burst runs out, and the next blow replays the same effect.
    aim.rig.Run(1.0);
    EXPECT_FALSE(blood->IsAlive());
    Aiming::Presentation(aim.rig.ViewOf(*aim.target)).PlayBlood(chest, aim.rig.Hero().Position());
    EXPECT_EQ(aim.Blood(), blood);
    EXPECT_FALSE(blood->Particles().empty());
}

TEST(CharacterHitPresentation, AnAttackerOutOfVisionShowsNothingOfItsStrikes) {
    DrawnBattle d;
    Aiming aim(d);
    // The attacker's view is hidden, not the target's. A hit and a miss are both raised, so the
    // sound, the blood and the notice are all covered.
    aim.rig.battle->PlayerView()->SetOutVision(true);
    aim.Strike(StrikeVerdict::True);
    aim.Strike(StrikeVerdict::Miss);
    EXPECT_TRUE(aim.sounds.empty());
    EXPECT_TRUE(aim.terms.empty());
    EXPECT_EQ(aim.Blood(), nullptr);
}

TEST(CharacterHitPresentation, ABladeLandsWithItsOwnSound) {
    DrawnBattle d;
    auto& rig = d.rig;
    const auto& weapons = rig.battle->Looks()->Weapons;
    // Weapon views without an entry in Looks are skipped, so an empty Looks table would pass the
    // loop unnoticed; the check after it asks for a blade and a gun by name.
    for (const auto& [id, view] : rig.content.Database().WeaponViews()) {
        const auto it = weapons.find(id);
        if (it == weapons.end()) continue;
        EXPECT_EQ(it->second.HitSound, view.IsSteelarm() ? CharacterLooks::BladeHitSound : CharacterLooks::BulletHitSound)
            << id;
        EXPECT_NE(rig.content.Database().GetAudioViews().Find(it->second.HitSound), nullptr) << "in the audio table";
    }
    EXPECT_TRUE(weapons.contains("knife") && weapons.contains("rifle"));
}

// The game's clips, each load noted: what the battle's sound manager was asked to play.
class HeardClips final : public IAudioClipLoader {
public:
    explicit HeardClips(engine::AssetStore& assets) : _clips(assets) {}
    engine::AudioClipPtr Load(const std::string& path) override {
        heard.push_back(path);
        return _clips.Load(path);
    }
    std::shared_ptr<AudioClipLoad> LoadAsync(const std::string& path) override {
        // Noted like a direct load, so a clip counts whichever way the manager asks for it.
        heard.push_back(path);
        return _clips.LoadAsync(path);
    }
    long Count(const std::string& path) const { return std::count(heard.begin(), heard.end(), path); }

    std::vector<std::string> heard;

private:
    AssetAudioClipLoader _clips;
};

// A rifle of two swings whose view has one hit sound: the first swing plays it, the second nothing.
TEST(CharacterHitPresentation, ASwingPastTheEndOfItsWeaponsHitSoundsPlaysNothing) {
    auto document = ArenaDocument();
    // Patches the arena's JSON as text: a second entry in states_count gives the rifle swings 0
    // and 1. If the fragment is no longer in the document, find returns npos and replace throws
    // out_of_range, so the test cannot run on with one swing.
    const std::string rifle = R"("speed_modifier": 0.9, "states_count": [0],)";
    document.replace(document.find(rifle), rifle.size(), R"("speed_modifier": 0.9, "states_count": [0, 0],)");
    // The device and the clips outlive the world that holds the sound sources.
    engine::NullAudioDevice device;
    engine::AssetStore store(engine::SourceTree() / "content");
    auto clips = std::make_shared<HeardClips>(store);
    BattleRig rig(document, nullptr);
    SoundManagerServices services;
    services.Device = &device;
    services.Preferences = &rig.preferences;
    services.Clips = clips;
    services.Views = [&rig] { return &rig.content.Database().GetAudioViews(); };
    auto& sound = rig.world.CreateGameObject("Sound").AddComponent<SoundManager>(services);
    sound.AudioListener = &rig.world.CreateGameObject("Listener").AddComponent<SoundListener>();
    sound.Init(nullptr);
    // Assigned before Start, so the battle begins with the manager already in place.
    rig.sound = &sound;
    rig.Start();
    // The count below does not tell shooters apart, so the bots are taken off the AI and their
    // actions cleared; a shot from one of them would be counted as the player's.
    for (const auto& bot : rig.Bots()) {
        rig.battle->AiSystem()->Remove(bot);
        bot->Actions()->Clear();
    }
    auto& hero = rig.Hero();
    hero.WeaponCell()->Add(*BuildInventoryStack("rifle", engine::Json::ParseNode(R"({"durability": 60})")));
    const auto target = rig.Bots().front();
    target->SetPosition(hero.Position() + engine::Vector3(2.0f, 0.0f, 0.0f), true);
    CharactersAttackLocation location(*rig.battle->Location()->Characters());
    const std::string shot = "audio/sounds_battle_shot";
    // The whole test rests on this list having one entry: index 0 names a sound and index 1 is
    // past the end.
    ASSERT_EQ(rig.content.Database().WeaponViews().At("rifle").HitSounds(), std::vector<std::string>{"sounds_battle_shot"});
    // The silent swing first: the manager loads a clip once, at its first play.
    for (const std::int32_t swing : {1, 0}) {
        // The attack of the round before is removed and half a second passes, so its leftovers do
        // not run into the next swing.
        hero.Actions()->Clear();
        rig.Run(0.5);
        std::shared_ptr<IWeaponAttackAction> attack;
        {
            engine::ScopedRandomScript draws;
            // The pushed value is the draw that picks the swing, as the assertion on
            // CurrentIndexState confirms. The scope closes before the attack runs, so its later
            // draws do not come from this script.
            draws.Script().PushInt(swing);
            attack = MakeWeaponAttack(hero, rig.player.get(), &location, target.get(), false);
        }
        ASSERT_EQ(attack->CurrentIndexState(), swing);
        // Emptied just before the attack is added, so loads from the setup and from the earlier
        // swing are not counted.
        clips->heard.clear();
        hero.Actions()->Add(attack);
        rig.Run(0.1);
        EXPECT_EQ(clips->Count(shot), swing == 0 ? 1 : 0) << "swing " << swing;
    }
}

}  // namespace
}  // namespace battle_test
