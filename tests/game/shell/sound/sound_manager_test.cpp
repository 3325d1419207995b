/*
 * Checks the sound manager's source pool, mute flags, clip cache, repeat delay, music and listener
 * against a null audio device, then the audio-view table and the content document. The fixture
 * hands the manager its own device, preferences, clip loader, table and clock. Two kinds of time
 * are at work: the hand-set clock decides repeat delays, while driver frames run playback and step
 * the loads. FakeClipLoader completes loads at once or holds them until CompleteAll, which lets a
 * test act while a clip is on its way.
 */
#include "game/shell/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "../../../engine/scene/world_driver.h"
#include "engine/audio/clip_synth.h"
#include "engine/audio/null_audio_device.h"
#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/world.h"
#include "game/core/raw_node_extension.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_path.h"

namespace {

using namespace game;

// A load that finishes when the test says so.
class FakeLoad final : public AudioClipLoad {
public:
    // Only stores the outcome. The load ends at its next Step, so even a clip that is ready at
    // once is not reported from here.
    void Complete(engine::AudioClipPtr clip) {
        SetClip(std::move(clip));
        _ready = true;
    }

protected:
    void Step() override {
        if (!_ready) return;
        if (Clip())
            Finish();
        else
            Fail("no clip");
    }

private:
    // A separate flag, because a null clip is an outcome too and could not be told from a load
    // still waiting.
    bool _ready = false;
};

class FakeClipLoader final : public IAudioClipLoader {
public:
    engine::AudioClipPtr Load(const std::string& path) override {
        // Failed lookups count as well, so a zero proves that the synchronous path was never
        // taken.
        ++syncLoads;
        const auto it = clips.find(path);
        return it == clips.end() ? nullptr : it->second;
    }
    std::shared_ptr<AudioClipLoad> LoadAsync(const std::string& path) override {
        auto load = std::make_shared<FakeLoad>();
        pending.emplace_back(path, load);
        if (autoComplete) CompleteAll();
        return load;
    }
    void CompleteAll() {
        for (auto& [path, load] : pending) {
            const auto it = clips.find(path);
            load->Complete(it == clips.end() ? nullptr : it->second);
        }
        // Emptied so that no load is completed twice, and so that, with autoComplete off, an empty
        // list shows that no new load was asked for.
        pending.clear();
    }

    std::map<std::string, engine::AudioClipPtr> clips;
    std::vector<std::pair<std::string, std::shared_ptr<FakeLoad>>> pending;
    bool autoComplete = true;
    int syncLoads = 0;
};

engine::AudioClipPtr Clip(const std::string& name, float seconds) {
    engine::ClipSynth::Tone tone;
    tone.duration = seconds;
    return engine::ClipSynth::Make(name, tone);
}

using test_support::LogCapture;

class SoundManagerTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so preferences do not pass from one test to
    // another. The comma expression creates it before the preference store gets its path.
    SoundManagerTest()
        : _folder(test_support::ProcessTempPath("sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          preferences((std::filesystem::create_directories(_folder), _folder / "preferences.json")) {
        // The records differ on purpose: "click" has a repeat delay, "shot" is loud, "step" has
        // neither, and "missing_clip" names a path for which the loader holds no clip.
        views.emplace(engine::Json::ParseNode(R"({
            "click": {"path": "ui/click", "delay": 0.5, "length": 0.1},
            "shot": {"path": "battle/shot", "is_loud": true},
            "step": {"path": "battle/step"},
            "blink": {"path": "ui/blink"},
            "lobby": {"path": "music/lobby"},
            "battle": {"path": "music/battle"},
            "missing_clip": {"path": "nowhere"}
        })"));
        for (const char* path : {"ui/click", "battle/shot", "battle/step"}) loader->clips[path] = Clip(path, 0.5f);
        // A real clip with no samples: its length is 0, unlike the null given for a missing path.
        loader->clips["ui/blink"] = std::make_shared<const engine::AudioClip>("blink", 22050, 1,
                                                                              std::vector<std::int16_t>{});
        loader->clips["music/lobby"] = Clip("lobby", 2.0f);
        loader->clips["music/battle"] = Clip("battle", 2.0f);
    }
    ~SoundManagerTest() override { std::filesystem::remove_all(_folder); }

    SoundManager& Make() {
        SoundManagerServices services;
        services.Device = &device;
        services.Preferences = &preferences;
        services.Clips = loader;
        // This lambda and the clock's read the fixture at each call, so a test can take the table
        // away or move the clock after Init.
        services.Views = [this]() -> const AudioViews* { return views ? &*views : nullptr; };
        services.Now = [this] { return now; };
        auto& object = world.CreateGameObject("GameManager");
        auto& manager = object.AddComponent<SoundManager>(services);
        auto& listener = world.CreateGameObject("listener").AddComponent<SoundListener>();
        // Set before MakeAndInit calls Init; this is the listener that SetListener(nullptr)
        // returns to.
        manager.AudioListener = &listener;
        return manager;
    }
    SoundManager& MakeAndInit() {
        SoundManager& manager = Make();
        manager.Init(nullptr);
        return manager;
    }

    int Playing(const SoundManager& manager) const {
        int count = 0;
        for (const SoundSource* source : manager.EffectSources()) count += device.IsPlaying(source->Id()) ? 1 : 0;
        return count;
    }

    std::filesystem::path _folder;

public:
    // The device outlives the world that holds the sources.
    engine::NullAudioDevice device;
    engine::PreferenceStore preferences;
    std::shared_ptr<FakeClipLoader> loader = std::make_shared<FakeClipLoader>();
    std::optional<AudioViews> views;
    double now = 1000;
    engine::World world;
    WorldDriver driver{world};
    LogCapture log;
};

TEST_F(SoundManagerTest, PoolStartsAtFourGrowsToTheMostPlayedAtOnceAndNeverShrinks) {
    SoundManager& manager = MakeAndInit();
    EXPECT_EQ(manager.EffectSources().size(), 4u);
    EXPECT_EQ(manager.FreeSourceCount(), 4u);
    EXPECT_EQ(device.SourceCount(), 5u);  // and the music source

    const auto playAtOnce = [&](int count) {
        for (int i = 0; i < count; ++i) manager.PlaySound("step", true);
    };
    // Four sources are free, so the fifth play has to make one: 5 effect sources, or 6 on the
    // device with the music.
    playAtOnce(5);
    EXPECT_EQ(Playing(manager), 5);
    EXPECT_EQ(manager.EffectSources().size(), 5u);
    EXPECT_EQ(manager.FreeSourceCount(), 0u);

    driver.Frames(20);  // past the clips' half second
    EXPECT_EQ(Playing(manager), 0);
    EXPECT_EQ(manager.FreeSourceCount(), 5u);
    EXPECT_EQ(manager.EffectSources().size(), 5u);

    // The grown source is reused rather than another created.
    playAtOnce(5);
    EXPECT_EQ(manager.EffectSources().size(), 5u);
    driver.Frames(20);
    playAtOnce(2);
    driver.Frames(20);
    EXPECT_EQ(manager.EffectSources().size(), 5u);
    EXPECT_EQ(manager.FreeSourceCount(), 5u);

    // Five plays take the free sources and two make new ones: 7 in the pool, 8 on the device.
    playAtOnce(7);
    EXPECT_EQ(manager.EffectSources().size(), 7u);
    EXPECT_EQ(device.SourceCount(), 8u);
    driver.Frames(20);
    EXPECT_EQ(manager.FreeSourceCount(), 7u);
}

TEST_F(SoundManagerTest, AClipOfLengthZeroFreesItsSourceInTheFrameItStarted) {
    SoundManager& manager = MakeAndInit();
    manager.PlaySound("blink", true);
    // No frame has run yet, so the source was returned within PlaySound itself.
    EXPECT_EQ(manager.FreeSourceCount(), 4u);
    for (const SoundSource* source : manager.EffectSources()) {
        EXPECT_FALSE(source->Enabled());
        EXPECT_EQ(device.Source(source->Id()).clip, nullptr);
    }
}

TEST_F(SoundManagerTest, MuteFlagsComeFromThePreferencesAndReachEverySource) {
    const struct {
        // A value above 0 mutes; the last pair shows 2 counting as muted and -1 as not.
        int mute, musicMute;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, -1}};
    for (const auto& c : cases) {
        preferences.SetInt("mute", c.mute);
        preferences.SetInt("music_mute", c.musicMute);
        SoundManager& manager = MakeAndInit();
        const bool mute = c.mute > 0, musicMute = c.musicMute > 0;
        EXPECT_EQ(manager.IsMute(), mute) << c.mute;
        EXPECT_EQ(manager.IsMuteBattle, musicMute) << c.musicMute;
        EXPECT_EQ(device.Source(manager.MusicSource()->Id()).mute, musicMute);
        // Six at once: two sources that Init did not make are muted as well.
        for (int i = 0; i < 6; ++i) manager.PlaySound("shot", true);
        ASSERT_EQ(manager.EffectSources().size(), 6u);
        for (const SoundSource* source : manager.EffectSources()) {
            EXPECT_EQ(device.Source(source->Id()).mute, mute) << c.mute;
            EXPECT_EQ(device.EffectiveGain(source->Id()) == 0, mute);
        }
        // The old manager's object is destroyed and a frame run before the next pair sets up
        // another manager on the same device.
        manager.StopAllSound();
        world.Destroy(manager.GetGameObject());
        driver.Frame();
    }
}

TEST_F(SoundManagerTest, MutingTakesHoldOfPlayingSoundsAtOnceAndLeavesTheOtherKindAlone) {
    SoundManager& manager = MakeAndInit();
    manager.PlayBattleSound("lobby");
    // The music's load needs a step before it can play, even though the fake loader completes it
    // at once.
    driver.Frame();
    for (int i = 0; i < 5; ++i) manager.PlaySound("step", true);
    const auto music = manager.MusicSource()->Id();
    ASSERT_TRUE(device.IsPlaying(music));

    manager.SetMute(true);
    for (const SoundSource* source : manager.EffectSources()) EXPECT_TRUE(device.Source(source->Id()).mute);
    EXPECT_FALSE(device.Source(music).mute);

    manager.SetMute(false);
    manager.SetMusicMute(true);
    EXPECT_TRUE(manager.IsMuteBattle);
    EXPECT_TRUE(device.Source(music).mute);
    for (const SoundSource* source : manager.EffectSources()) EXPECT_FALSE(device.Source(source->Id()).mute);
}

TEST_F(SoundManagerTest, StopAllSoundStopsTheEffectsAndLeavesTheMusicPlaying) {
    SoundManager& manager = MakeAndInit();
    manager.PlayBattleSound("lobby");
    driver.Frame();
    const auto music = manager.MusicSource()->Id();
    ASSERT_TRUE(device.IsPlaying(music));
    EXPECT_TRUE(device.Source(music).loop);

    manager.PlaySound("shot", true);
    manager.PlaySound("step", true);
    // From here loads are held back, which keeps "click" on its way while the two other sounds
    // play.
    loader->autoComplete = false;
    manager.PlaySound("click", false);  // still loading
    ASSERT_EQ(Playing(manager), 2);
    ASSERT_EQ(manager.CachedClipCount(), 2u);

    manager.StopAllSound();
    EXPECT_EQ(Playing(manager), 0);
    EXPECT_EQ(manager.FreeSourceCount(), 4u);
    // Stopping also empties the clip cache, so the next play of a sound has to load again.
    EXPECT_EQ(manager.CachedClipCount(), 0u);
    for (const SoundSource* source : manager.EffectSources()) {
        EXPECT_FALSE(source->Enabled());
        EXPECT_EQ(device.Source(source->Id()).clip, nullptr);
    }
    EXPECT_TRUE(device.IsPlaying(music));

    // The load that was under way ends without a sound.
    loader->CompleteAll();
    // Frames for the late completion to surface: a sound it started would take a source and show
    // up below.
    driver.Frames(3);
    EXPECT_EQ(Playing(manager), 0);
    EXPECT_EQ(manager.FreeSourceCount(), 4u);
    EXPECT_TRUE(device.IsPlaying(music));
}

TEST_F(SoundManagerTest, StopAllSoundEndsAMusicLoadUnderWayAndTheOldMusicGoesOn) {
    SoundManager& manager = MakeAndInit();
    manager.PlayBattleSound("lobby");
    driver.Frame();
    loader->autoComplete = false;
    manager.PlayBattleSound("battle");
    // Ends the load of "battle", not the music that is sounding, so "lobby" must still be the clip
    // after the load completes.
    manager.StopAllSound();
    loader->CompleteAll();
    driver.Frames(3);
    const auto& music = device.Source(manager.MusicSource()->Id());
    EXPECT_EQ(music.clip->Name(), "lobby");
    EXPECT_TRUE(device.IsPlaying(manager.MusicSource()->Id()));
}

TEST_F(SoundManagerTest, NewMusicReplacesTheOldOnceItsClipHasLoaded) {
    SoundManager& manager = MakeAndInit();
    manager.PlayBattleSound("lobby");
    driver.Frame();
    loader->autoComplete = false;
    manager.PlayBattleSound("battle");
    driver.Frames(2);
    EXPECT_EQ(device.Source(manager.MusicSource()->Id()).clip->Name(), "lobby");
    loader->CompleteAll();
    driver.Frame();
    EXPECT_EQ(device.Source(manager.MusicSource()->Id()).clip->Name(), "battle");
    EXPECT_TRUE(device.IsPlaying(manager.MusicSource()->Id()));
}

TEST_F(SoundManagerTest, ARepeatInsideTheDelayIsDropped) {
    SoundManager& manager = MakeAndInit();
    // "click" has a delay of 0.5 s of game-clock time.
    const struct {
        double at;
        bool plays;
    } plays[] = {{1000.0, true}, {1000.0, false}, {1000.3, false}, {1000.49, false}, {1000.5, true}, {1000.6, false},
                 {1001.2, true}};
    int expected = 0;
    // The delay counts from the last play that started, and its end is included: 1000.5 is exactly
    // 0.5 after 1000.0 and plays. Had the dropped repeat at 1000.49 restarted the wait, it would
    // not. 1000.6 is 0.1 after 1000.5 and is dropped; 1001.2 is 0.7 after it and plays, for 3
    // starts in all.
    for (const auto& p : plays) {
        now = p.at;
        manager.PlaySound("click", true);
        expected += p.plays ? 1 : 0;
        int started = 0;
        // PlayCount is a running total, so the sum over the sources is compared with all starts so
        // far, not with this step alone.
        for (const SoundSource* source : manager.EffectSources()) started += device.PlayCount(source->Id());
        EXPECT_EQ(started, expected) << p.at;
        driver.Frames(10);
    }
    // Without a delay every play starts, even while the clock stands still.
    driver.Frames(20);
    for (int i = 0; i < 3; ++i) manager.PlaySound("step", true);
    EXPECT_EQ(Playing(manager), 3);
}

TEST_F(SoundManagerTest, UnknownIdsAndMissingClipsPlayNothing) {
    SoundManager& manager = MakeAndInit();
    manager.PlaySound("nope", true);
    EXPECT_EQ(log.Count("sound not found - nope"), 1);
    manager.PlaySound("", true);
    manager.PlaySound("missing_clip", true);
    // The asynchronous case fails only when its load is stepped, which the two frames below allow.
    manager.PlaySound("missing_clip", false);
    driver.Frames(2);
    EXPECT_EQ(manager.FreeSourceCount(), 4u);
    EXPECT_EQ(manager.CachedClipCount(), 0u);

    views.reset();  // the description database is not loaded yet
    // A null table is treated like an unknown id: logged in the same words, with no exception.
    manager.PlaySound("click", true);
    EXPECT_EQ(log.Count("sound not found - click"), 1);
}

TEST_F(SoundManagerTest, AMusicIdMissingFromTheTableLeavesTheMusicPlaying) {
    SoundManager& manager = MakeAndInit();
    manager.PlayBattleSound("lobby");
    driver.Frame();
    EXPECT_NO_THROW(manager.PlayBattleSound("no_such_music"));
    driver.Frames(2);
    EXPECT_EQ(log.Count("music not found - no_such_music"), 1);
    EXPECT_EQ(device.Source(manager.MusicSource()->Id()).clip->Name(), "lobby");
    EXPECT_TRUE(device.IsPlaying(manager.MusicSource()->Id()));
}

TEST_F(SoundManagerTest, AnAsyncLoadIsCachedAndAReplayNeedsNoLoad) {
    SoundManager& manager = MakeAndInit();
    manager.PlaySound("step", false);
    EXPECT_EQ(Playing(manager), 0);
    driver.Frame();
    EXPECT_EQ(Playing(manager), 1);
    EXPECT_EQ(manager.CachedClipCount(), 1u);
    // With completion off, a new load would stay in pending; the replay instead starts at once
    // from the cache.
    loader->autoComplete = false;
    manager.PlaySound("step", false);
    EXPECT_EQ(Playing(manager), 2);
    EXPECT_TRUE(loader->pending.empty());
    EXPECT_EQ(loader->syncLoads, 0);
}

TEST_F(SoundManagerTest, ThreeDimensionalSoundsFollowTheirTransformWithTheCurveOfTheirKind) {
    SoundManager& manager = MakeAndInit();
    auto& target = world.CreateGameObject("target");
    target.GetTransform().SetPosition({5, 0, 0});
    // The third argument makes the sound three-dimensional and the last loads its clip at once;
    // the "step" call passes no transform and stays flat.
    manager.PlaySound("shot", &target.GetTransform(), true, true);
    manager.PlaySound("step", nullptr, false, true);
    const SoundSource* loud = manager.EffectSources()[0];
    const SoundSource* flat = manager.EffectSources()[1];
    const auto& loudSettings = device.Source(loud->Id());
    EXPECT_EQ(loudSettings.spatialBlend, 1.0f);
    // The record's is_loud flag picks distance and curve: 4 keys for the loud sound, 5 for the
    // normal one, even when it is played flat.
    EXPECT_EQ(loudSettings.maxDistance, SoundManager::LoudMaxDistance);
    EXPECT_EQ(loudSettings.rollOff.Keys().size(), 4u);
    EXPECT_EQ(loudSettings.dopplerLevel, 0.0f);
    EXPECT_FALSE(loudSettings.loop);
    EXPECT_EQ(device.Source(flat->Id()).spatialBlend, 0.0f);
    EXPECT_EQ(device.Source(flat->Id()).maxDistance, SoundManager::NormalMaxDistance);
    EXPECT_EQ(device.Source(flat->Id()).rollOff.Keys().size(), 5u);
    // The position is set on starting, before any frame; the later move reaches the device with
    // the next frame.
    EXPECT_EQ(device.Source(loud->Id()).position, engine::Vector3(5, 0, 0));

    target.GetTransform().SetPosition({0, 0, 7});
    driver.Frame();
    EXPECT_EQ(device.Source(loud->Id()).position, engine::Vector3(0, 0, 7));
}

TEST_F(SoundManagerTest, SetListenerSwitchesTheEnabledListenerAndFallsBackToTheDefault) {
    SoundManager& manager = MakeAndInit();
    SoundListener* fallback = manager.AudioListener;
    auto& battle = world.CreateGameObject("battle_listener").AddComponent<SoundListener>();
    battle.GetTransform().SetPosition({1, 2, 3});
    manager.SetListener(&battle);
    EXPECT_EQ(manager.CurrentListener(), &battle);
    // Switching disables the former listener, so that of the two only the chosen one is enabled.
    EXPECT_FALSE(fallback->Enabled());
    driver.Frame();
    EXPECT_EQ(device.Listener().position, engine::Vector3(1, 2, 3));
    // Null selects the default listener rather than leaving none.
    manager.SetListener(nullptr);
    EXPECT_EQ(manager.CurrentListener(), fallback);
    EXPECT_TRUE(fallback->Enabled());
    EXPECT_FALSE(battle.Enabled());
}

TEST(AudioViewsTable, ReadsRecordsInOrderWithDefaultsAndRefusesANonObjectRecord) {
    const AudioViews views(engine::Json::ParseNode(R"({"b": {"path": "x", "delay": 1, "length": 2.5,
        "is_loud": true}, "a": {}})"));
    ASSERT_EQ(views.Size(), 2u);
    // "b" stands first in the text, so the order is that of the document and not alphabetical.
    EXPECT_EQ(views.begin()->first, "b");
    const AudioView& b = views.At("b");
    EXPECT_EQ(b.Path(), "x");
    EXPECT_EQ(b.Delay(), 1.0);
    EXPECT_EQ(b.Length(), 2.5);
    EXPECT_TRUE(b.IsLoud());
    const AudioView& a = views.At("a");
    EXPECT_EQ(a.Path(), "");
    EXPECT_EQ(a.Delay(), 0.0);
    EXPECT_FALSE(a.IsLoud());
    // The record is the number 3, and the constructor itself throws, not a later read.
    EXPECT_THROW(AudioViews(engine::Json::ParseNode(R"({"c": 3})")), engine::InvalidCastError);
}

TEST(AudioViewsTable, TheContentDocumentNamesAClipForEverySoundTheCodePlays) {
    const std::filesystem::path content = engine::SourceTree() / "content";
    const auto document = engine::Json::ParseNode(engine::Files::ReadAllText(content / "content.json"));
    const AudioViews views(GetNode(document, "audio_views"));
    engine::AssetStore assets(content);
    AssetAudioClipLoader loader(assets);
    // These ids must match the content's keys letter for letter, odd spellings included.
    for (const char* id : {"sounds_interface_main_click", "sounds_interfce_dialog_window", "sounds_interfce_drag",
                           "sounds_interfce_drop", "sounds_other_take_loot", "sounds_builder_open_plan",
                           "sounds_builder_door_open", "sounds_builder_door_close", "sounds_music_lobby_loop"})
        ASSERT_TRUE(views.ContainsKey(id)) << id;
    // Goes over the whole table, not just the ids above: a record with no clip, or with a length
    // more than 0.01 off its clip's, fails here.
    for (const auto& [id, view] : views) {
        const auto clip = loader.Load(view.Path());
        ASSERT_NE(clip, nullptr) << id;
        EXPECT_NEAR(clip->Length(), view.Length(), 0.01) << id;
    }
}

}  // namespace
