/*
 * Runs one battle from its start to its teardown: Init builds the location, creates the simulation
 * systems, places the player, wires the camera and HUD, then spawns the location's other
 * characters. Each character with a view is kept in two maps keyed by its raw model pointer, one
 * for the view and one for the shared model, and both are filled and erased together. Deaths and
 * health changes come back as events that take characters out of the systems. Dispose undoes Init
 * in a fixed order, and the accessors at the end serve the HUD from this shared state.
 */
#include "game/battle/battle_controller.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/preference_store.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_device.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_hud.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_scene_effects.h"
#include "game/battle/bot_world_adapter.h"
#include "game/battle/character_controller.h"
#include "game/battle/character_templates.h"
#include "game/battle/presentation/bot_character_controller.h"
#include "game/battle/presentation/camera_system_controller.h"
#include "game/battle/presentation/character_generation_controller.h"
#include "game/battle/presentation/character_looks.h"
#include "game/characters/actions/action_services.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/characters.h"
#include "game/characters/effects.h"
#include "game/characters/entity_actions.h"
#include "game/core/engine.h"
#include "game/core/references.h"
#include "game/core/ts_now.h"
#include "game/location/location_container.h"
#include "game/location/location_description.h"
#include "game/location/location_event.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"
#include "game/location/placement/location_navigation.h"
#include "game/rules/resources/static_resource.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/sound/audio_views.h"
#include "game/shell/sound/sound_manager.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/minimap.h"

namespace game {
namespace {

// The clock before the first server time: the battle still runs, at time 0.
class StoppedClock final : public ITsNow {
public:
    double Now() const override { return 0.0; }
};

// Wraps a raw pointer in a shared_ptr that owns nothing: the aliasing constructor shares an empty
// control block, so the object is never deleted through it and must outlive the battle's use. A
// null object gives a null shared_ptr, so the null checks in Init still catch a missing player.
template <class T>
std::shared_ptr<T> Borrowed(T* object) {
    return std::shared_ptr<T>(std::shared_ptr<T>{}, object);
}

double Health(const CharacterModel& character) { return character.Stat(CharacterModel::FrameStat::Health).Amount(); }

}  // namespace

BattleController::BattleController() = default;
BattleController::~BattleController() = default;

// Collects the services from the game manager and hands them to the other Init. The clock alone
// has a fallback here, the stopped one, so the clock check there can't fail on this path.
void BattleController::Init(GameManager* manager, const std::string& locationId) {
    if (!manager) throw engine::ArgumentNullError("the battle needs the game manager");
    BattleServices services;
    services.Player = Borrowed(manager->GetPlayer());
    services.Engine = manager->GetEngine();
    services.References = &manager->GetReferences();
    services.Clock = manager->Clock() ? Borrowed(manager->Clock()) : std::make_shared<StoppedClock>();
    services.Preferences = &manager->Preferences();
    services.Sound = manager->SoundManager;
    services.Assets = &manager->Assets();
    services.Quality = &manager->QualityChanged;
    services.UiManager = manager;
    // The game's battle shows its HUD unless its owner builds one of its own.
    if (!StartHud) AttachBattleHud(*this, *manager);
    Init(std::move(services), locationId);
}

// The order matters throughout: each step reads what an earlier one made. The player, engine,
// content and clock are required; assets, sound and preferences may be null, and the battle then
// goes without drawn bodies, sounds or the death count.
void BattleController::Init(BattleServices services, const std::string& locationId) {
    if (!services.Player || !services.Engine || !services.References || !services.Clock)
        throw engine::ArgumentNullError("the battle needs the player, the engine, the content and the clock");
    // Checked before the services are replaced, so a refused second start leaves the running
    // battle's services as they were. A battle can start again after Dispose.
    if (_running) throw engine::InvalidOperationError("the battle is running already");
    _services = std::move(services);
    auto& engine = *_services.Engine;
    auto& player = *_services.Player;
    // The last battle's systems leave at the end of a pass that may not have come yet.
    engine.ApplyRemovals();
    _uiModelView = std::make_unique<BattleUiModelView>();

    player.InstantiateCharacter();
    _character = player.Character();

    // Must come before the effects and the systems: the effects take the overview's sun, and the
    // AI and location event systems are built on _location.
    Generate(locationId);
    _effects = std::make_unique<BattleSceneEffects>(*this, _services.Quality, _overview.Sun.Get());
    _uiModelView->LocationSelection.SetItem(LocationState::AnyLocationState());

    _actionSystem = std::make_shared<BattleActionSystem>();
    _useDurabilitySystem = std::make_shared<BattleUseDurabilitySystem>(std::vector<std::string>{"weapon"});
    _aiSystem = std::make_shared<BattleAiSystem>(_services.Player, _location);
    _timeResourceSystem = std::make_shared<BattleTimeResourceSystem>(_services.Player);
    _locationEventSystem = std::make_shared<game::LocationEventSystem>(_services.Player, _location);
    _effectSystem = std::make_shared<BattleEffectSystem>();
    _locationActionSystem = std::make_shared<game::LocationActionSystem>();
    engine.Add(_actionSystem);
    engine.Add(_useDurabilitySystem);
    engine.Add(_aiSystem);
    engine.Add(_timeResourceSystem);
    engine.Add(_locationEventSystem);
    engine.Add(_locationActionSystem);
    engine.Add(_effectSystem);
    _running = true;

    // The player joins only these three systems. The AI and time resource systems get the player
    // through their constructors instead, which is why the teardown skips the player's character
    // when it empties those two.
    _actionSystem->Add(_character);
    _effectSystem->Add(_character);
    _useDurabilitySystem->Add(_character);
    for (const auto& [id, event] : _location->Events()) {
        event->Restart();
        _locationEventSystem->Add(event);
    }
    // Subscribed before the player's view exists, while _playerHealthLast is taken near the end of
    // Init. The two are separate connections because Dispose drops this one before the systems are
    // detached and the other one after.
    _playerHealthFirst = _character->Stats()->Get<LimitedResource>("health").AmountChanged().Subscribe(
        [this](IResource&, double, double now) { PlayerCharacterHealthOnAmountChanged(now); });

    // Published before any character view is created or any bot enters the AI system, so a bot
    // finds its world from its first step.
    _botWorld = std::make_unique<BattleBotWorld>(*this);
    IBotWorld::SetInstance(_botWorld.get());

    // The player's model gets its place before its view is instantiated, so the view starts from
    // the entrance and not from an older position.
    const auto slot = GetEnterSlot();
    _character->SetPosition(slot.Position, true);
    _character->SetRotation(slot.Rotation);
    _character->InitPosition();
    _playerView = &GenerateAvatarView(_character, true);
    _effects->FollowPlayer(*_character, _playerView->GetGameObject());
    // Needs both _playerView, whose position the rig starts over, and _effects, whose sunlight it
    // drives.
    BuildCameraSystem();
    if (BodyGenerator() && _playerView->Container() && _playerView->Container()->BodyRenderer) {
        UpdateBodyparts();
        // A change in the weapon cell leaves the combined body mesh alone; a change in another
        // cell rebuilds it.
        _connections += _playerView->ModelView().OnEqipmentChanged().Subscribe([this](TagInventoryCell& cell) {
            if (cell.Tag() != "weapon") UpdateBodyparts();
        });
    }

    _locationCharacters = _location->Characters();
    // Characters created during the battle get a view and join the systems where they already
    // stand: no slot is chosen and their position is not initialised here.
    _connections += _locationCharacters->Created().Subscribe(
        [this](game::Characters&, const std::shared_ptr<CharacterModel>& character) { PlaceCharacter(character, false); });
    // The HUD comes after the player's view and _locationCharacters, because PlayerView throws
    // without the first and LocationCharacters reads the second.
    if (StartHud) StartHud(*this);
    SpawnLocationCharacters();
    _playerHealthLast = (*_character->Stats())["health"].AmountChanged().Subscribe(
        [this](IResource&, double old, double now) { OnPlayerHealthChanged(old, now); });
    _uiModelView->UiSelection.SetItem(&UiState::Main);
    StartSounds();
    OnInit(player);
    OnInited.Raise();
}

// The location's model and its world with the views of its buildings and objects, as the
// overview builds them; then the paths and walls the actions reach.
void BattleController::Generate(const std::string& locationId) {
    auto& world = GetWorld();
    const auto& references = *_services.References;
    // The world outlives its scenes: a mesh of an earlier battle must not take this one's obstacles
    // while the generator places them.
    engine::Navigation::Of(world).SetData(nullptr);
    // A seed set beforehand makes the location repeatable; without one it is derived from the
    // clock. For example, under the stopped clock the seed is ClockSeed(0) each time.
    _overview = BuildLocationOverview(GetTransform(), references, _services.Assets, _services.Sound, _services.Clock,
                                      _services.Player.get(), locationId,
                                      _seed.value_or(ClockSeed(_services.Clock->Now())));
    _location = _overview.Location;
    // Fills the cached camera now, so that MainCamera already answers with this location's camera
    // when the HUD is built.
    RefreshMainCamera();
    LocationController = _overview.Generator;
    LocationContainer = LocationController->Container;
    // Has to run before the templates are registered, since they take _looks, which stays null in
    // a headless battle.
    BuildBodyGenerator();
    RegisterCharacterTemplates(world.Templates(), references, _looks);
    BuildLocationNavMesh(*LocationController);
    // The paths and walls are global to the actions and refer to this world, so Dispose sets both
    // back to null.
    ActionServices::SetPaths(std::make_shared<NavigationPaths>(engine::Navigation::Of(world)));
    ActionServices::SetWalls(std::make_shared<PhysicsAttackWalls>(engine::PhysicsWorld::Of(world)));
}

// Characters are drawn only where something draws them: a headless battle keeps plain bodies.
void BattleController::BuildBodyGenerator() {
    // Dropped first, so that a battle returning early on the next line doesn't keep the looks of
    // the one before. With _looks null, FitBodyView returns its input unchanged, and with no
    // generator UpdateBodyparts does nothing.
    _looks.reset();
    if (!_services.Assets || !engine::RenderDevice::Main()) return;
    _looks = CharacterLooks::Load(*_services.Assets, *_services.References);
    auto& generator = GetGameObject().AddComponent<CharacterGenerationController>();
    generator.GenerationContainer = _looks->Generation;
    generator.Init();
    _bodyGenerator = generator;
}

CameraSystemController* BattleController::CameraSystem() const { return _cameraSystem.Get(); }

CharacterGenerationController* BattleController::BodyGenerator() const { return _bodyGenerator.Get(); }

std::vector<int> BattleController::FitBodyView(std::vector<int> view) const {
    return _looks ? _looks->Fit(std::move(view)) : view;
}

// Rebuilds the player's single body mesh from what the equipment shows now. Without a generator, a
// view or a body renderer it returns quietly, so it can be called at any point of the battle.
void BattleController::UpdateBodyparts() {
    auto* generator = BodyGenerator();
    auto* container = _playerView ? _playerView->Container() : nullptr;
    auto* body = container ? container->BodyRenderer.Get() : nullptr;
    if (!generator || !body) return;
    generator->GenerateBody({body}, FitBodyView(EquipmentBodyView(_playerView->ModelView())), container->CombineBodyMesh,
                            container->CombineBodyTexture, engine::RenderDevice::Main());
}

// The overview's camera becomes the rig's, already at the rig's angles and distance over the player.
void BattleController::BuildCameraSystem() {
    auto& rig = GetWorld().CreateGameObject("CameraSystem", &GetTransform());
    auto& system = rig.AddComponent<CameraSystemController>();
    system.Transform = &rig.GetTransform();
    const auto ground = _playerView->FollowPosition();
    // The rig takes x and z from the player and its height from the camera settings: a player at x
    // 10, z 20 puts it at (10, CameraHeight, 20), whatever the ground's height.
    rig.GetTransform().SetPosition({ground.x, system.CameraHeight, ground.z});
    rig.GetTransform().SetRotation(engine::Quaternion(glm::radians(engine::Vector3(system.PitchAngle, 45.0f, 0.0f))));
    if (auto* camera = _overview.Camera.Get()) {
        auto& eye = camera->GetTransform();
        // The local pose is written after the reparenting and replaces the pose from the overview.
        // With no rotation of its own and an offset of -CameraDistance on z, the camera looks
        // along the rig's forward axis from behind its origin.
        eye.SetParent(&rig.GetTransform(), false);
        eye.SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        eye.SetLocalPosition({0.0f, 0.0f, -system.CameraDistance});
        system.LocationCamera = camera;
        system.CameraTransform = &eye;
    }
    // The camera's distance scales the effects' fog and shadow and carries their point light along.
    if (_effects) {
        // The battle owns the lighting and the camera system holds only a raw pointer, so Dispose
        // clears that pointer before it resets _cameraLighting.
        _cameraLighting = std::make_unique<SunLightCameraLighting>(_effects->SunLight());
        system.SunLightSystem = _cameraLighting.get();
    }
    system.Wire(nullptr, _playerView);
    // Called when the rig has moved, so that late steps that run after it read the new camera
    // instead of the one cached in Update.
    system.Moved = [this] { RefreshMainCamera(); };
    _cameraSystem = system;
}

// A spawn slot set by the generator wins. Otherwise one of the side entrances is picked from the
// clock's time and their number, and EnterSlotIndex must return an index below that number. A
// location with neither throws.
LocationSlot BattleController::GetEnterSlot() const {
    const auto& generator = *LocationController;
    if (generator.PlayerSpawnSlot()) return *generator.PlayerSpawnSlot();
    const auto slots = generator.GetSideEntranceSlots();
    if (slots.empty()) throw engine::InvalidOperationError("the location has no entrance slot for the player");
    return slots[EnterSlotIndex(_services.Clock->Now(), slots.size())];
}

// Creates the view object under the location and records it. The player uses the avatar's own
// prefab; others pick from its location prefabs by PrefabIndex. With two entries, index 1 takes
// the second, while 2 or -1 throws. A second view for the same model throws too, as the maps hold
// one per character.
CharacterController& BattleController::GenerateAvatarView(const std::shared_ptr<CharacterModel>& character,
                                                          bool isPlayer) {
    if (_characters.contains(character.get()))
        throw engine::InvalidOperationError("the character \"" + character->AvatarId() + "\" has a view already");
    const auto description = _services.References->AvatarsView().At(character->AvatarId());
    std::string path = description->Prefab();
    if (!isPlayer) {
        const auto& prefabs = description->PrefabsLocation();
        const auto index = character->PrefabIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= prefabs.size())
            throw engine::ArgumentOutOfRangeError("the avatar view \"" + character->AvatarId() + "\" has no \"prefabs_location\" entry " +
                                               std::to_string(index));
        path = prefabs[static_cast<std::size_t>(index)];
    }
    auto& object = GetWorld().Instantiate(path, &LocationContainer->LocationTransform());
    auto* view = object.GetComponent<CharacterController>();
    if (!view) throw engine::InvalidOperationError("the template \"" + path + "\" has no character view");
    // Both maps are filled before the view's Init, so ViewOf and SharedModel already find the
    // character while the view sets itself up. The view pointer is non-owning; the shared model
    // keeps the map's raw key valid.
    _characters[character.get()] = view;
    _models[character.get()] = character;
    view->Init(*this, character);
    _deadConnections[character.get()] =
        view->OnDead.Subscribe([this](CharacterController& dead) { OnCharacterDead(dead); });
    return *view;
}

// Matches the location's characters with its slots. avatarIds, characters and chosen run in
// parallel, and chosen holds an index into slots or nothing: with {2, none} the first character is
// offered slots[2] and the second the origin.
void BattleController::SpawnLocationCharacters() {
    const auto characters = _locationCharacters->Values();
    std::vector<std::string> avatarIds;
    for (const auto& character : characters) avatarIds.push_back(character->AvatarId());
    const auto& slots = LocationController->CharactersSlots();
    std::vector<engine::Vector2> points;
    for (const auto& slot : slots) points.push_back(slot.PositionXZ);
    const auto view = _services.References->LocationsView().At(_location->Description()->Id());
    const auto chosen = AssignSlots(avatarIds, points, view->AvatarsSpawn());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A unique avatar has its position initialised once it is placed; the others don't get
        // that here.
        const bool save = _location->Description()->IsUnique(avatarIds[i]);
        if (chosen[i])
            PlaceCharacter(characters[i], slots[*chosen[i]], save);
        else
            PlaceCharacter(characters[i], engine::Vector3(0.0f), engine::Vector3(0.0f), save);
    }
}

void BattleController::PlaceCharacter(const std::shared_ptr<CharacterModel>& character, const LocationSlot& slot,
                                      bool savePosition) {
    PlaceCharacter(character, slot.Position, slot.Rotation, savePosition);
}

void BattleController::PlaceCharacter(const std::shared_ptr<CharacterModel>& character, engine::Vector3 position,
                                      engine::Vector3 rotation, bool savePosition) {
    // The offered place is taken only by a living character whose position was never initialised.
    // One that has a settled position, or lies dead, stays where its model says.
    if (!character->InitedPosition() && Health(*character) > 0) {
        character->SetPosition(position, true);
        character->SetRotation(rotation);
    }
    PlaceCharacter(character, savePosition);
}

void BattleController::PlaceCharacter(const std::shared_ptr<CharacterModel>& character, bool savePosition) {
    // InitPosition runs after the caller has set the place and before the view is made. The view
    // then comes before the systems, so an action or AI step can look it up with ViewOf.
    if (savePosition) character->InitPosition();
    GenerateAvatarView(character, false);
    RegisterInSystems(character);
}

// A character that is already dead gets a view but joins no system. The behaviour is reset before
// the AI system sees it, so it starts without the state of an earlier run.
void BattleController::RegisterInSystems(const std::shared_ptr<CharacterModel>& character) {
    if (Health(*character) <= 0) return;
    if (const auto& behaviour = character->Behaviour()) behaviour->Reset();
    _aiSystem->Add(character);
    _actionSystem->Add(character);
    _useDurabilitySystem->Add(character);
    _timeResourceSystem->Add(character);
    _effectSystem->Add(character);
}

// The flags are positional, in the order AI, durability, action, time, effect, which is not the
// order in which RegisterInSystems adds. Check each call against this list when a system is added.
void BattleController::RemoveFromSystems(const std::shared_ptr<CharacterModel>& character, bool ai, bool durability,
                                         bool action, bool time, bool effect) {
    if (ai) _aiSystem->Remove(character);
    if (durability) _useDurabilitySystem->Remove(character);
    if (action) _actionSystem->Remove(character);
    if (time) _timeResourceSystem->Remove(character);
    if (effect) _effectSystem->Remove(character);
}

// A death takes the character out of the action, durability and effect systems; for a bot the AI
// and time systems follow, and that is all. The player's death goes on to close the interface,
// stop the location's events and effects and count the death. The view stays in the maps, so the
// body is still shown.
void BattleController::OnCharacterDead(CharacterController& view) {
    const auto model = view.Model();
    RemoveFromSystems(model, false, true, true, false, true);
    if (model != _character) {
        RemoveFromSystems(model, true, false, false, true, false);
        return;
    }
    _uiModelView->UiSelection.SetItem(&UiState::Main);
    BattleUiController* hud = Hud ? Hud->Root : nullptr;
    if (hud) {
        hud->EnableUi(false);
        if (auto* minimap = hud->Container.MiniMapRenderer; minimap && minimap->RadarRenderer)
            minimap->RadarRenderer->SetEnabled(false);
    }
    OnPlayerCharacterDead();
    if (hud && hud->DamageVignet()) hud->DamageVignet()->ShowInstant();
    OnCharacterDeadStopSystem();
    // Saved at once rather than at the battle's end, so the count survives a game closed on the
    // death screen.
    if (auto* preferences = _services.Preferences) {
        preferences->SetInt(DeathCountKey, NextDeathCount(preferences->GetInt(DeathCountKey, 0)));
        preferences->Save();
    }
}

// Stops only the location events and the effects. The action, durability, AI, time and location
// action systems stay attached until Dispose, so the bots go on after the player's death.
void BattleController::OnCharacterDeadStopSystem() {
    _services.Engine->Remove(_locationEventSystem);
    DetachEffectSystem();
}

void BattleController::DetachEffectSystem() {
    // Walks every character with a view, including those that died or were never registered, and
    // DetachBattleSystems later repeats these removals. Remove must therefore accept a character
    // or a system that is no longer there.
    for (const auto& [model, view] : _characters) _effectSystem->Remove(Shared(*model));
    _services.Engine->Remove(_effectSystem);
}

// Acts on each change that ends at zero or below, not only on the crossing, so effects applied to
// a dead player are cleared again at the next such change.
void BattleController::PlayerCharacterHealthOnAmountChanged(double newAmount) {
    if (newAmount > 0) return;
    _character->Effects()->Clear();
    _effectSystem->Remove(_character);
}

// Acts only when health crosses to zero: 5 to 0 passes, 0 to 0 does not. The player's character
// then replaces any location character with the same avatar id, so the location keeps one body for
// that avatar.
void BattleController::OnPlayerHealthChanged(double oldAmount, double newAmount) {
    if (!(oldAmount > 0 && newAmount <= 0)) return;
    // The keys are collected first and removed in a second loop, so the collection isn't changed
    // while it is being walked.
    std::vector<std::string> keys;
    for (const auto& character : _locationCharacters->Values())
        if (character->AvatarId() == _character->AvatarId()) keys.push_back(_locationCharacters->GetIndex(character));
    for (const auto& key : keys) _locationCharacters->RemoveItem(key);
    _locationCharacters->AddItem(_character);
}

// Takes a character out of the battle for good, unlike a death, which keeps its view. A character
// without a view only leaves the systems and the location's list.
void BattleController::CharacterLeaveLocation(const std::shared_ptr<CharacterModel>& character) {
    RemoveFromSystems(character, true, true, true, true, true);
    _locationCharacters->RemoveItem(_locationCharacters->GetIndex(character));
    auto* view = ViewOf(*character);
    if (!view) return;
    // The death event is cut and the maps are cleared before the view is disposed, so its disposal
    // can't report a death and ViewOf no longer returns it.
    _deadConnections[character.get()].Disconnect();
    _deadConnections.erase(character.get());
    _characters.erase(character.get());
    _models.erase(character.get());
    view->Dispose();
    GetWorld().Destroy(view->GetGameObject());
}

// Empties each system of its characters before removing the system itself, and does nothing if no
// battle was ever set up. The loops walk _characters directly, so nothing they call may add or
// drop a view.
void BattleController::DetachBattleSystems() {
    if (!_services.Engine || !_actionSystem) return;
    auto& engine = *_services.Engine;
    engine.Remove(_locationEventSystem);
    engine.Remove(_locationActionSystem);
    for (const auto& [model, view] : _characters) {
        const auto character = Shared(*model);
        _actionSystem->Remove(character);
        // Cleared after the action system has let go of the character but while its view is still
        // alive, since ReleaseViews comes later; action views can still end their bars and
        // stances.
        character->Actions()->Clear();
    }
    engine.Remove(_actionSystem);
    for (const auto& [model, view] : _characters) _useDurabilitySystem->Remove(Shared(*model));
    engine.Remove(_useDurabilitySystem);
    for (const auto& [model, view] : _characters) {
        const auto character = Shared(*model);
        character->ClearTarget();
        character->ClearVars();
        if (const auto& behaviour = character->Behaviour()) behaviour->Reset();
        if (character != _character) _aiSystem->Remove(character);
    }
    engine.Remove(_aiSystem);
    for (const auto& [model, view] : _characters)
        if (model != _character.get()) _timeResourceSystem->Remove(Shared(*model));
    engine.Remove(_timeResourceSystem);
    for (const auto& [model, view] : _characters) _effectSystem->Remove(Shared(*model));
    engine.Remove(_effectSystem);
}

// Safe to call twice: _running is cleared first, so a repeated or nested call returns. The systems
// go before the views they drive, and the views before the HUD, camera and location they use.
void BattleController::Dispose() {
    if (!_running) return;
    _running = false;
    _playerHealthFirst.Disconnect();
    StopSounds();
    DetachBattleSystems();
    _connections.DisconnectAll();
    _playerHealthLast.Disconnect();
    ReleaseViews();
    if (DisposeHud) DisposeHud(*this);
    // Inert from here; the scene's teardown takes the rig and the generator with it.
    if (auto* camera = CameraSystem()) {
        camera->Dispose();
        camera->SunLightSystem = nullptr;
    }
    _cameraSystem = nullptr;
    _cameraLighting.reset();
    _overview.Dispose();
    _effects.reset();
    if (auto* generator = BodyGenerator()) generator->Dispose();
    _bodyGenerator = nullptr;
    _looks.reset();
    // The world is reused by the next battle, so this location's mesh must not stay in it.
    engine::Navigation::Of(GetWorld()).SetData(nullptr);
    if (_botWorld) {
        // The global pointer is cleared before the object behind it is destroyed, so nothing can
        // reach a dead bot world through it.
        IBotWorld::SetInstance(nullptr);
        _botWorld.reset();
    }
    ActionServices::SetPaths(nullptr);
    ActionServices::SetWalls(nullptr);
    _services.Player->DisposeCharacter();
    _playerView = nullptr;
}

// Death events are disconnected before any view is disposed, and _models is cleared last, so each
// model lives through its view's disposal. The game objects themselves are left to the scene,
// whereas CharacterLeaveLocation destroys its one at once.
void BattleController::ReleaseViews() {
    for (auto& [model, connection] : _deadConnections) connection.Disconnect();
    _deadConnections.clear();
    for (const auto& [model, view] : _characters) view->Dispose();
    _characters.clear();
    _models.clear();
}

void BattleController::OnDestroy() {
    // Torn down with its scene without a hide: the managers may be gone before it.
    _services.Sound = nullptr;
    // With the sound manager set to null, StopSounds still ends the ambient routine but makes no
    // call on the manager. After an earlier Dispose this does nothing.
    Dispose();
}

CharacterController* BattleController::ViewOf(const CharacterModel& character) const {
    const auto it = _characters.find(&character);
    return it == _characters.end() ? nullptr : it->second;
}

std::shared_ptr<CharacterModel> BattleController::SharedModel(const CharacterModel& character) const {
    const auto it = _models.find(&character);
    return it == _models.end() ? nullptr : it->second;
}

// For characters known to have a view: an unknown one throws std::out_of_range, where SharedModel
// returns null. The loops over _characters can rely on it because both maps hold the same keys.
std::shared_ptr<CharacterModel> BattleController::Shared(const CharacterModel& character) const {
    return _models.at(&character);
}

double BattleController::FrameTime() const { return GetWorld().Time().deltaTime; }

engine::Camera* BattleController::LocationCamera() const { return _overview.Camera.Get(); }

// --- sounds: presentation draws only, so the simulation is the same with and without them

void BattleController::StartSounds() {
    auto* sound = _services.Sound;
    if (!sound) return;
    const auto view = _services.References->LocationsView().At(_location->Description()->Id());
    const auto& music = view->MusicTheme();
    if (!music.empty()) {
        // The result is used directly as an index, so the upper end must be exclusive: three
        // themes give 0, 1 or 2.
        const auto index = engine::Random::Presentation().Range(0, static_cast<std::int32_t>(music.size()));
        sound->PlayBattleSound(music[static_cast<std::size_t>(index)]);
    }
    const auto& ambient = view->AmbientSounds();
    if (ambient.empty()) return;
    const auto* audio = _services.References->GetAudioViews().Find(ambient[0]);
    // Only the first ambient sound is played. One with no audio view gets length 0, which starts
    // it once and never restarts it.
    _ambient = StartRoutine(Ambient(this, ambient[0], audio ? audio->Length() : 0.0));
}

void BattleController::StopSounds() {
    // The routine is stopped first, because it uses the sound manager without a null check each
    // time it restarts its sound.
    if (_ambient) StopRoutine(_ambient);
    _ambient = {};
    if (auto* sound = _services.Sound) {
        sound->StopAllSound();
        sound->SetListener(nullptr);
    }
}

// The sound's name is taken by value because the coroutine outlives the call that started it. The
// battle is a raw pointer, so StopSounds must end the routine before the battle goes.
engine::Routine BattleController::Ambient(BattleController* battle, std::string sound, double length) {
    battle->_services.Sound->PlaySound(sound, true);
    double elapsed = 0;
    while (true) {
        co_await engine::EndOfFrame();
        elapsed += battle->FrameTime();
        // Restarts on the first frame past the length and drops the overshoot. With a length of 2
        // and frames of 0.5, the sum of 2.0 isn't enough; the next frame reaches 2.5, replays the
        // sound and counts from 0 again.
        if (length > 0 && elapsed > length) {
            battle->_services.Sound->PlaySound(sound, true);
            elapsed = 0;
        }
    }
}

// --- what the HUD reads

CharacterModel& BattleController::PlayerCharacter() { return *_character; }

// Throws instead of returning null, so the accessors built on it can dereference the result. It is
// valid from the moment Init creates the player's view until the end of Dispose.
CharacterController* BattleController::PlayerView() const {
    if (!_playerView) throw engine::NullReferenceError("the battle has no player view");
    return _playerView;
}

IPlayerCharacterView& BattleController::PlayerCharacterView() { return *PlayerView(); }

const std::string& BattleController::LocationDescriptionId() const { return _location->Description()->Id(); }

const game::LocationDescription& BattleController::LocationDescription() const { return *_location->Description(); }

engine::Transform& BattleController::LocationTransform() { return LocationContainer->LocationTransform(); }

// The player comes first and appears once, even after a death has put the same character into the
// location's list. The entries point at the models without owning them, so they are for immediate
// use and not for keeping.
std::vector<HudCharacter> BattleController::LocationCharacters() const {
    // Read in place: the HUD asks for these every frame.
    const auto& entries = _locationCharacters->Entries();
    std::vector<HudCharacter> result;
    result.reserve(entries.Size() + 1);
    const auto add = [&](const CharacterModel& character) {
        result.push_back({&character, character.Position(), character.Rotation().y, Health(character) <= 0});
    };
    add(*_character);
    for (const auto& [index, character] : entries)
        if (character != _character) add(*character);
    return result;
}

engine::Canvas& BattleController::MainCanvas() {
    if (!HudCanvas) throw engine::NullReferenceError("the battle scene has no HUD canvas");
    return *HudCanvas;
}

const engine::UiCamera& BattleController::MainCamera() const { return _camera; }

// Before any late step, and again once the follow camera has moved in its own: the popups and bars
// over characters follow in theirs.
void BattleController::Update() { RefreshMainCamera(); }

void BattleController::RefreshMainCamera() {
    // Copies the camera's data and target size, so readers of MainCamera hold no pointer into the
    // scene. When the camera is gone, the last copy stays.
    if (const auto* camera = _overview.Camera.Get()) _camera = {camera->Data(), camera->TargetSize()};
}

UiSelection& BattleController::BattleUiSelection() { return _uiModelView->UiSelection; }

game::CharacterModelView& BattleController::CharacterModelView() { return PlayerView()->ModelView(); }

std::string BattleController::PlayerName() const { return _services.Player->Name(); }

ActionButtonsContext BattleController::ActionButtons() { return ActionButtonsContextOf(*this); }

}  // namespace game
