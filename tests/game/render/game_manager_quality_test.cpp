/*
 * Follows one quality level from the preference file through the game manager to the shadow
 * settings of the battle's lights, and back to the file when it changes. The file is seeded before
 * the manager exists, the light system takes the level in Init, and a later change must reach both
 * the lights and the disk with no further call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/io/preference_store.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/render/scene/light.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/effect_hosts.h"
#include "game/render/mobile_shadow.h"
#include "game/render/sun_light_system.h"
#include "game/shell/game_manager.h"

namespace game {
namespace {

struct NoBattle : IBattleController {
    engine::Camera* LocationCamera() const override { return nullptr; }
};

// The preference and the battle's lights follow one selection: a change in the settings is stored
// and shows at once.
TEST(GameManagerQuality, TheStoredLevelIsAppliedAtStartAndEveryChangeIsLiveAndStored) {
    // The process id keeps test processes running at the same time out of each other's preference
    // file.
    const auto folder = std::filesystem::temp_directory_path() / ("vorx_quality_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / engine::PreferenceStore::FileName;
    {
        engine::PreferenceStore seed(file);
        seed.SetInt("quality", 2);
        seed.Save();
    }
    engine::PreferenceStore preferences(file);
    engine::Application application;
    engine::Localization localization;
    // Declared after the stores and services the manager points to, so the world and its
    // components are destroyed before them.
    engine::World world;
    GameManagerServices services;
    services.Application = &application;
    services.Localization = &localization;
    services.Preferences = &preferences;
    services.AutoStart = false;
    auto& manager = world.CreateGameObject("GameManager").AddComponent<GameManager>(services);

    auto& shadow = world.CreateGameObject("view").AddComponent<MobileShadow>();
    auto& point = world.CreateGameObject("lamp").AddComponent<engine::Light>(engine::LightType::Point);
    auto& system = world.CreateGameObject("sun").AddComponent<SunLightSystem>();
    system.MobileShadow = &shadow;
    system.PointLight = &point;
    NoBattle battle;
    system.Init(manager, battle);
    EXPECT_EQ(shadow.TextureSize, MobileShadow::Dimension::x1024);
    EXPECT_TRUE(shadow.SoftShadow);

    manager.QualityChanged.SetItem(GraphicsQuality::Low);
    EXPECT_EQ(shadow.TextureSize, MobileShadow::Dimension::x256);
    // A new store reads the file itself, so this fails if the change stayed in memory; -1 would
    // mean the key is absent.
    EXPECT_EQ(engine::PreferenceStore(file).GetInt("quality", -1), 0);
    // The battle stub is destroyed before the world, so the system is disposed while the stub
    // still exists.
    system.Dispose();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
