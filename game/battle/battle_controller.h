#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/battle/battle_ui_model_view.h"
#include "game/battle/floating_numbers.h"
#include "game/core/systems/action_system.h"
#include "game/core/systems/ai_system.h"
#include "game/core/systems/effect_system.h"
#include "game/core/systems/location_action_system.h"
#include "game/core/systems/location_event_system.h"
#include "game/core/systems/time_resource_system.h"
#include "game/core/systems/use_durability_system.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/ai/behaviour.h"
#include "game/characters/character_model.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"
#include "game/location/location_controller.h"
#include "game/location/views/location_overview.h"
#include "game/render/effect_hosts.h"
#include "game/shell/graphics_quality.h"
#include "game/ui/kit/selection.h"
#include "game/shell/scenes/battle_scene_controller.h"
#include "game/ui/hud/battle_hud_host.h"

namespace engine {
class AssetStore;
class Canvas;
class PreferenceStore;
}  // namespace engine

namespace game {

struct BattleHud;
class BattleSceneEffects;
class CameraSystemController;
class CharacterController;
class CharacterGenerationController;
class CharacterModel;
struct CharacterLooks;
class SunLightCameraLighting;
class Characters;
class Engine;
class IResource;
class ITsNow;
class IUiGameManager;
class LocationContainer;
class LocationModel;
class Player;
class References;
class SoundManager;
class TargetController;

using BattleActionSystem = ActionSystem<CharacterModel>;
using BattleUseDurabilitySystem = UseDurabilitySystem<CharacterModel, TagInventoryCell, UseDurabilityInventoryStack>;
using BattleAiSystem = AiSystem<CharacterModel, Player, LocationModel>;
using BattleTimeResourceSystem = TimeResourceSystem<CharacterModel, Player>;
using BattleEffectSystem = EffectSystem<CharacterModel>;

// What one battle takes from the running game. Sound and assets may be absent (headless runs).
struct BattleServices {
    std::shared_ptr<game::Player> Player;
    std::shared_ptr<game::Engine> Engine;
    const game::References* References = nullptr;
    std::shared_ptr<const ITsNow> Clock;
    engine::PreferenceStore* Preferences = nullptr;
    game::SoundManager* Sound = nullptr;
    engine::AssetStore* Assets = nullptr;
    // The game's graphics quality, which the rendering effects follow; absent, no level is applied.
    Selection<std::optional<GraphicsQuality>>* Quality = nullptr;
    // The HUD's pools and clock for the bars over the player; may be absent.
    IUiGameManager* UiManager = nullptr;
};

// The root of one battle on one location: the player's character, the location model, the seven
// simulation systems, the generated world, a view for every character, and what follows deaths
// and characters that walk out. Dispose undoes all of it.
class BattleController : public BattleSceneController, public IBattleHudHost, public IBattleController {
public:
    // The generated world's generator and container, set when the battle builds its location.
    engine::Handle<game::LocationController> LocationController;
    engine::Handle<game::LocationContainer> LocationContainer;
    // The on-screen markers of the player's two target checkers; may be absent.
    TargetController* UseTargetController = nullptr;
    TargetController* EnemyTargetController = nullptr;
    // The HUD's canvas and camera; floating numbers need both.
    engine::Canvas* HudCanvas = nullptr;
    // The HUD built for the battle, while it runs; null in a battle without one.
    const BattleHud* Hud = nullptr;
    // Where the battle's HUD starts; set by whoever builds the HUD.
    std::function<void(BattleController&)> StartHud;
    std::function<void(BattleController&)> DisposeHud;
    // The player's weapon in hand wore out; the HUD tells the player ("notify_weapon_broken").
    engine::Event<> PlayerWeaponBroken;
    // A floating number over a character (amount, kind); the HUD's pool draws it.
    engine::Event<CharacterController&, double, HpHudType> FloatingNumber;
    // A floating notice over a character (a localization term); the HUD's pool draws it translated.
    engine::Event<CharacterController&, const std::string&> FloatingNotice;

    BattleController();
    ~BattleController() override;

    // The seed the location's draws start from; the game clock's when none is given.
    void SetSeed(std::optional<std::int32_t> seed) { _seed = seed; }

    void Init(GameManager* manager, const std::string& locationId) override;
    virtual void Init(BattleServices services, const std::string& locationId);
    void DetachBattleSystems() override;
    void Dispose() override;

    virtual void OnInit(Player&) {}
    virtual void OnCharacterDead(CharacterController& view);
    virtual CharacterController& GenerateAvatarView(const std::shared_ptr<CharacterModel>& character, bool isPlayer);
    virtual void SpawnLocationCharacters();

    void PlaceCharacter(const std::shared_ptr<CharacterModel>& character, bool savePosition);
    void PlaceCharacter(const std::shared_ptr<CharacterModel>& character, const LocationSlot& slot, bool savePosition);
    void PlaceCharacter(const std::shared_ptr<CharacterModel>& character, engine::Vector3 position,
                        engine::Vector3 rotation, bool savePosition);
    void RegisterInSystems(const std::shared_ptr<CharacterModel>& character);
    void CharacterLeaveLocation(const std::shared_ptr<CharacterModel>& character);
    void OnCharacterDeadStopSystem();
    LocationSlot GetEnterSlot() const;

    // --- state
    const std::map<const CharacterModel*, CharacterController*>& Characters() const { return _characters; }
    CharacterController* ViewOf(const CharacterModel& character) const;
    // The battle's own hold on a character it shows; null for one it does not.
    std::shared_ptr<CharacterModel> SharedModel(const CharacterModel& character) const;
    const std::shared_ptr<LocationModel>& Location() const { return _location; }
    const std::shared_ptr<CharacterModel>& Character() const { return _character; }
    // NullReferenceError before the player's view exists.
    CharacterController* PlayerView() const;
    BattleUiModelView& UiModelView() { return *_uiModelView; }
    const BattleServices& Services() const { return _services; }
    bool Running() const { return _running; }
    const std::shared_ptr<BattleActionSystem>& ActionSystem() const { return _actionSystem; }
    const std::shared_ptr<BattleUseDurabilitySystem>& UseDurabilitySystem() const { return _useDurabilitySystem; }
    const std::shared_ptr<BattleAiSystem>& AiSystem() const { return _aiSystem; }
    const std::shared_ptr<BattleTimeResourceSystem>& TimeResourceSystem() const { return _timeResourceSystem; }
    const std::shared_ptr<game::LocationEventSystem>& LocationEventSystem() const { return _locationEventSystem; }
    const std::shared_ptr<game::LocationActionSystem>& LocationActionSystem() const { return _locationActionSystem; }
    const std::shared_ptr<BattleEffectSystem>& EffectSystem() const { return _effectSystem; }
    // Frame time of the scene, for the presentation.
    double FrameTime() const;
    // The rendering effects of the running battle; null before Init and after Dispose.
    BattleSceneEffects* Effects() const { return _effects.get(); }

    // --- IBattleController: the camera the rendering effects attach to, read once right after the
    // world is generated (so it exists by then); the follow camera's when the battle has one.
    engine::Camera* LocationCamera() const override;
    // The follow camera over the player's character (its camera the location camera); null before
    // Init and after Dispose.
    CameraSystemController* CameraSystem() const;
    // What drawn characters are made of and the generator that dresses them; both null in a battle
    // without a render device, whose characters are plain bodies.
    const std::shared_ptr<const CharacterLooks>& Looks() const { return _looks; }
    CharacterGenerationController* BodyGenerator() const;
    // The body view of the content's body-part numbers as the looks can show it.
    std::vector<int> FitBodyView(std::vector<int> view) const;
    // Dresses the player's body by its equipment.
    void UpdateBodyparts();

    // --- IBattleHudHost
    CharacterModel& PlayerCharacter() override;
    IPlayerCharacterView& PlayerCharacterView() override;
    const std::string& LocationDescriptionId() const override;
    const game::LocationDescription& LocationDescription() const override;
    engine::Transform& LocationTransform() override;
    std::vector<HudCharacter> LocationCharacters() const override;
    engine::Canvas& MainCanvas() override;
    const engine::UiCamera& MainCamera() const override;
    UiSelection& BattleUiSelection() override;
    game::CharacterModelView& CharacterModelView() override;
    std::string PlayerName() const override;
    ActionButtonsContext ActionButtons() override;

protected:
    void Update() override;
    void OnDestroy() override;
    // What a mode adds to the player's death: after the HUD is hidden, before the vignette stays on
    // and the systems stop.
    virtual void OnPlayerCharacterDead() {}

private:
    void Generate(const std::string& locationId);
    // The HUD's copy of the world camera, which its widgets over the world project through.
    void RefreshMainCamera();
    void RemoveFromSystems(const std::shared_ptr<CharacterModel>& character, bool ai, bool durability, bool action,
                           bool time, bool effect);
    void PlayerCharacterHealthOnAmountChanged(double newAmount);
    void OnPlayerHealthChanged(double oldAmount, double newAmount);
    void DetachEffectSystem();
    void BuildCameraSystem();
    void BuildBodyGenerator();
    void StartSounds();
    void StopSounds();
    void ReleaseViews();
    std::shared_ptr<CharacterModel> Shared(const CharacterModel& character) const;
    static engine::Routine Ambient(BattleController* battle, std::string sound, double length);

    BattleServices _services;
    std::optional<std::int32_t> _seed;
    LocationOverview _overview;
    std::unique_ptr<BattleUiModelView> _uiModelView;
    std::shared_ptr<CharacterModel> _character;
    std::shared_ptr<LocationModel> _location;
    std::shared_ptr<game::Characters> _locationCharacters;
    std::map<const CharacterModel*, CharacterController*> _characters;
    std::map<const CharacterModel*, std::shared_ptr<CharacterModel>> _models;
    std::map<const CharacterModel*, engine::Connection> _deadConnections;
    CharacterController* _playerView = nullptr;  // non-owning: one of the views
    std::shared_ptr<BattleActionSystem> _actionSystem;
    std::shared_ptr<BattleUseDurabilitySystem> _useDurabilitySystem;
    std::shared_ptr<BattleAiSystem> _aiSystem;
    std::shared_ptr<BattleTimeResourceSystem> _timeResourceSystem;
    std::shared_ptr<game::LocationEventSystem> _locationEventSystem;
    std::shared_ptr<game::LocationActionSystem> _locationActionSystem;
    std::shared_ptr<BattleEffectSystem> _effectSystem;
    engine::Connections _connections;
    engine::Connection _playerHealthFirst;
    engine::Connection _playerHealthLast;
    engine::RoutineHandle _ambient;
    engine::UiCamera _camera{};
    engine::Handle<CameraSystemController> _cameraSystem;
    std::unique_ptr<SunLightCameraLighting> _cameraLighting;
    std::shared_ptr<const CharacterLooks> _looks;
    engine::Handle<CharacterGenerationController> _bodyGenerator;
    std::unique_ptr<class BattleBotWorld> _botWorld;
    std::unique_ptr<BattleSceneEffects> _effects;
    bool _running = false;
};

}  // namespace game
