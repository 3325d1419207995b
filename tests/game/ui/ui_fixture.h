/*
 * Stands in for the running game so that views can be built, stepped and inspected in a test.
 * UiWorld owns the engine world and the fake manager; a test builds views in the world, hands them
 * the manager and calls Frame or Run to move time on. What the views ask for comes mostly from
 * public fields that the test may set beforehand, and what they do, such as playing a sound or
 * opening a link, is kept in fields it reads afterwards. The world must exist before the manager,
 * whose constructor adds an object to it, and must be gone before the manager is.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "engine/input/input.h"
#include "engine/io/preference_store.h"
#include "engine/json/raw_node.h"
#include "engine/localization/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "game/core/ts_now.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/ui_game_manager.h"

// One object serves both sound interfaces. The mute flags are only stored: PlaySound records the
// id even while mute is set. Ids keep their order and duplicates, which is what lets Count tell
// one click from two.
class RecordingSound : public game::ISoundPlayer, public game::ISoundMutes {
public:
    void PlaySound(const std::string& id) override { played.push_back(id); }
    int Count(const std::string& id) const {
        int n = 0;
        for (const auto& p : played) n += p == id ? 1 : 0;
        return n;
    }
    bool IsMute() const override { return mute; }
    void SetMute(bool value) override { mute = value; }
    bool IsMusicMute() const override { return musicMute; }
    void SetMusicMute(bool value) override { musicMute = value; }

    std::vector<std::string> played;
    bool mute = false;
    bool musicMute = false;
};

// Passes every check until a test clears a flag. Validate is derived from the three flags, so with
// memory false it fails while ValidateDevice and ValidateVersion still pass.
class FakeRequirements : public game::ISystemRequirements {
public:
    game::DevicePlatform Platform() const override { return platform; }
    bool Validate() const override { return device && version && memory; }
    bool ValidateDevice() const override { return device; }
    bool ValidateVersion() const override { return version; }
    bool ValidateMemory() const override { return memory; }

    game::DevicePlatform platform = game::DevicePlatform::Android;
    bool device = true, version = true, memory = true;
};

// A game clock the test moves by hand.
class ManualClock final : public game::ITsNow {
public:
    double Now() const override { return now; }
    // UiWorld::Frame does not move this value; frames advance the engine's time alone, so a test
    // that needs both has to set this one too.
    double now = 0;
};

// The game manager as the views see it, recording what they ask of it.
class FakeGameManager : public game::IUiGameManager {
public:
    // The cache is a component inside the given world, so the manager keeps only a bare pointer to
    // it. It is not initialised here; AddBattlePool calls its Init.
    explicit FakeGameManager(engine::World& world) {
        engine::GameObject& object = world.CreateGameObject("GameManager");
        cache = &object.AddComponent<game::ObjectsCacheManager>();
        localization.AddTerms("English", {{"ui_game_progress_dialog_warning", "Replace the progress of {0}?"},
                                          {"ui_patch_note_dialog_title", "What is new in {0}"},
                                          {"license_text", "Terms of use"},
                                          {"system_requirements_dialog_android_memory_text", "Not enough memory"},
                                          {"system_requirements_dialog_ios_device_text", "Device not supported"},
                                          {"system_requirements_dialog_ios_version_text", "System too old"}});
        // German holds fewer terms than English. A fixture that needs more calls AddTerms again
        // for the same language, as the result dialog's does.
        localization.AddTerms("German", {{"ui_game_progress_dialog_warning", "Fortschritt von {0} ersetzen?"},
                                         {"license_text", "Nutzungsbedingungen"}});
    }

    // With withSound false both sound accessors return null, which puts a view in a game without
    // sound. The recorder itself stays readable.
    game::ISoundPlayer* Sound() override { return withSound ? &sound : nullptr; }
    game::ISoundMutes* SoundMutes() override { return withSound ? &sound : nullptr; }
    game::ObjectsCacheManager& CacheManager() override { return *cache; }
    game::DialogModelView& DialogsModel() override { return dialogs; }
    engine::Localization& Localization() override { return localization; }
    engine::Input& Input() override { return input; }
    engine::Event<bool>& HasConnectionChange() override { return connectionChange; }
    bool HasCurrentScene() const override { return currentScene; }
    void OnGetAuthData(const std::optional<std::string>& uid, const std::string& auth) override {
        authCalls.emplace_back(uid, auth);
    }
    engine::RawNodePtr TipsRawData() const override { return tips; }
    void OpenUrl(const std::string& url) override { urls.push_back(url); }
    void Quit() override { ++quits; }
    std::string AppVersion() const override { return "1.4.2"; }
    std::string StoreHost() const override { return "https://store.test"; }
    const game::ISystemRequirements& SystemRequirements() const override { return requirements; }
    game::Selection<std::optional<game::GraphicsQuality>>& QualitySelection() override { return quality; }
    // Only the tests that store preferences give the fake a store.
    engine::PreferenceStore& Preferences() const override {
        if (!preferences) throw engine::NullReferenceError("the fake game manager has no preference store");
        return *preferences;
    }
    std::string PlayerUid() const override { return uid; }
    std::optional<game::PlatformAccountInfo> PlatformAccount() const override { return platformAccount; }
    const game::ITsNow* Clock() const override { return &clock; }
    game::Rank* PlayerRank() override { return rank; }
    // Every key is found, as a 64x64 sprite of that name.
    std::shared_ptr<const engine::Sprite> GetSprite(const std::string& key) const override {
        // Each call builds a new sprite, so compare names and not pointers. As the name is the
        // key, a test can tell which picture a view asked for.
        return std::make_shared<const engine::Sprite>(engine::Sprite{key, engine::Vector2(64.0f, 64.0f)});
    }

    RecordingSound sound;
    bool withSound = true;
    game::ObjectsCacheManager* cache = nullptr;
    game::DialogModelView dialogs;
    engine::Localization localization;
    engine::Input input;
    engine::Event<bool> connectionChange;
    bool currentScene = true;
    std::vector<std::pair<std::optional<std::string>, std::string>> authCalls;
    engine::RawNodePtr tips;
    std::vector<std::string> urls;
    int quits = 0;
    FakeRequirements requirements;
    game::Selection<std::optional<game::GraphicsQuality>> quality;
    std::unique_ptr<engine::PreferenceStore> preferences;
    std::string uid;
    std::optional<game::PlatformAccountInfo> platformAccount;
    // Borrowed: the test owns the rank and has to keep it alive for as long as a view may read it.
    game::Rank* rank = nullptr;
    ManualClock clock;
};

// A world stepped at 30 frames a second, with the manager and its input aged after every frame.
class UiWorld {
public:
    UiWorld() : manager(world) {}
    // The views are destroyed before the game manager they point at, as in the application.
    ~UiWorld() { _world.reset(); }

    void Frame() {
        // Time moves before the step, so the views see the new frame's time. Input is aged after
        // it, so that input set before Frame is still current when the views run.
        ++time.frameCount;
        time.deltaTime = dt;
        time.unscaledDeltaTime = dt;
        time.time += dt;
        time.unscaledTime += dt;
        world.Step(time);
        manager.input.EndFrame();
    }
    // At least the given seconds of frames.
    void Run(double seconds) {
        // The small slack absorbs rounding. Run(0.6) is meant to take 18 frames, but adding dt
        // eighteen times may land a hair below 0.6, and the loop would then run a nineteenth.
        const double end = time.time + seconds - 1e-9;
        while (time.time < end) Frame();
    }

private:
    // Declared ahead of world and manager because members are initialised in declaration order:
    // world binds to the pointed-to object, and the manager's constructor then uses it. A pointer
    // lets the destructor drop the world early; reverse member order alone would destroy the
    // manager first.
    std::unique_ptr<engine::World> _world = std::make_unique<engine::World>();

public:
    const double dt = 1.0 / 30.0;
    engine::FrameTime time;
    engine::World& world = *_world;
    FakeGameManager manager;
};

// The battle's pool holder (kind Object) with one pool of the key, instantiating the template when
// it has nothing free; the game manager's cache is initialised first.
inline std::shared_ptr<game::ObjectPoolController> AddBattlePool(UiWorld& ui, std::string key,
                                                                 game::ObjectTemplate objectTemplate) {
    ui.manager.cache->Init(ui.manager);
    auto& holder = ui.world.CreateGameObject("ObjectPool").AddComponent<game::ObjectsCacheItem>();
    auto pool = std::make_shared<game::ObjectPoolController>();
    pool->Key = std::move(key);
    pool->Template = std::move(objectTemplate);
    // The holder and the caller share this pool, so a test can inspect the same object the cache
    // serves from. Key and Template are set before the pool goes in, and FillScreenPool runs only
    // once it is there.
    holder.Cache.push_back(pool);
    holder.FillScreenPool();
    ui.manager.cache->Add(game::CacheType::Object, holder);
    return pool;
}
