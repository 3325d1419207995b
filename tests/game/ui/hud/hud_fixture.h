#pragma once

#include <string>
#include <vector>

#include "engine/render/camera_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/characters/character_model.h"
#include "game/ui/hud/battle_hud_host.h"

// The battle as the HUD sees it: the player's character standing at the origin, a list of other
// characters the test places, and the HUD's canvas and camera.
class FakeHudBattle final : public game::IBattleHudHost, public game::IPlayerCharacterView {
public:
    explicit FakeHudBattle(engine::World& world)
        : _body(world.CreateGameObject("PlayerBody")), _canvas(world.CreateGameObject("Hud").AddComponent<engine::Canvas>()) {
        camera.targetSize = {1280, 720};
        camera.camera = engine::CameraData::Orthographic(10.0f, 1280.0f / 720.0f, 0.1f, 100.0f, {0, 0, -10},
                                                         engine::Quaternion(1, 0, 0, 0));
    }

    game::CharacterModel& PlayerCharacter() override { return character; }
    IPlayerCharacterView& PlayerCharacterView() override { return *this; }
    float GetMaxSpeed() const override { return maxSpeed; }
    engine::Transform& CachedTransform() override { return _body.GetTransform(); }
    const std::string& LocationDescriptionId() const override { return locationId; }
    std::vector<game::HudCharacter> LocationCharacters() const override {
        std::vector<game::HudCharacter> all = others;
        all.push_back({&character, engine::Vector3(0.0f), 0.0f, false});
        return all;
    }
    engine::Canvas& MainCanvas() override { return _canvas; }
    const engine::UiCamera& MainCamera() const override { return camera; }

    game::CharacterModel character{"character"};
    float maxSpeed = 1.0f;
    std::string locationId = "arena";
    std::vector<game::HudCharacter> others;
    engine::UiCamera camera;

private:
    engine::GameObject& _body;
    engine::Canvas& _canvas;
};
