#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/render/camera_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/location/location_description.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/hud/battle_hud_host.h"
#include "tests/game/location/location_test_support.h"
#include "tests/support/bare_character.h"

// The battle as the HUD sees it: the player's character standing at the origin, a list of other
// characters the test places, and the HUD's canvas and camera. A test that needs a dressed player
// gives it one with Wear.
class FakeHudBattle final : public game::IBattleHudHost, public game::IPlayerCharacterView {
public:
    explicit FakeHudBattle(engine::World& world)
        : _body(world.CreateGameObject("PlayerBody")),
          _location(world.CreateGameObject("Location")),
          _canvas(world.CreateGameObject("Hud").AddComponent<engine::Canvas>()) {
        camera.targetSize = {1280, 720};
        camera.camera = engine::CameraData::Orthographic(10.0f, 1280.0f / 720.0f, 0.1f, 100.0f, {0, 0, -10},
                                                         engine::Quaternion(1, 0, 0, 0));
    }

    game::CharacterModel& PlayerCharacter() override { return player ? *player : character; }
    IPlayerCharacterView& PlayerCharacterView() override { return *this; }
    float GetMaxSpeed() const override { return maxSpeed; }
    engine::Transform& CachedTransform() override { return _body.GetTransform(); }
    engine::Event<const std::shared_ptr<game::CharacterModel>&>& OnVisionChange() override { return visionChange; }
    engine::Event<const std::shared_ptr<game::CharacterModel>&>& OnTargetChange() override { return targetChange; }
    void SetUseTargetCheckerEnabled(bool enabled) override { useTargetChecker = enabled; }
    const std::string& LocationDescriptionId() const override { return locationId; }
    // Built on first use, from the registry the test has set up.
    const game::LocationDescription& LocationDescription() const override {
        if (!location)
            location = std::make_shared<const game::LocationDescription>(
                "arena", engine::Json::ParseNode(game::testing::LocationJson(R"("chunks_count_x":10,"chunks_count_z":10)")));
        return *location;
    }
    engine::Transform& LocationTransform() override { return _location.GetTransform(); }
    std::vector<game::HudCharacter> LocationCharacters() const override {
        std::vector<game::HudCharacter> all = others;
        all.push_back({player ? player.get() : &character, engine::Vector3(0.0f), 0.0f, false});
        return all;
    }
    engine::Canvas& MainCanvas() override { return _canvas; }
    const engine::UiCamera& MainCamera() const override { return camera; }
    game::UiSelection& BattleUiSelection() override { return uiSelection; }
    game::CharacterModelView& CharacterModelView() override {
        if (!modelView) throw engine::InvalidOperationError("the fake battle's player wears nothing");
        return *modelView;
    }
    std::string PlayerName() const override { return playerName; }
    // No character to act for: the buttons stay idle.
    game::ActionButtonsContext ActionButtons() override { return {}; }

    // The player becomes the given character, its equipment followed by a model view.
    void Wear(std::shared_ptr<game::CharacterModel> model) {
        player = std::move(model);
        modelView = std::make_unique<game::CharacterModelView>(player);
    }

    game::CharacterModel character{"character", game::testing::BareCharacterBody(), game::RawNode::Make()};
    float maxSpeed = 1.0f;
    std::string locationId = "arena";
    // 10 x 10 chunks of 20 with a border of 1, unless a test sets its own.
    mutable std::shared_ptr<const game::LocationDescription> location;
    std::vector<game::HudCharacter> others;
    engine::UiCamera camera;
    std::shared_ptr<game::CharacterModel> player;
    std::unique_ptr<game::CharacterModelView> modelView;
    game::UiSelection uiSelection;
    engine::Event<const std::shared_ptr<game::CharacterModel>&> visionChange;
    engine::Event<const std::shared_ptr<game::CharacterModel>&> targetChange;
    bool useTargetChecker = true;
    std::string playerName = "Player One";

private:
    engine::GameObject& _body;
    engine::GameObject& _location;
    engine::Canvas& _canvas;
};
