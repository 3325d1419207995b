/*
 * Ties a running zone match to the scene: it feeds frame time to the model, draws the two circles,
 * counts deaths and shows the result. Init checks its inputs, subscribes to characters and model,
 * starts the panels and then creates the zone objects. Deaths arrive through the character
 * subscriptions, and the match ends either when no opponent is left or when the player dies, both
 * through ShowResult. Confirming the dialog leads to the lobby, while Dispose undoes Init and can
 * be called repeatedly.
 */
#include "game/zone/vorx_controller.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_rules.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/location/location_model.h"
#include "game/rules/arguments.h"
#include "game/shell/profile/player.h"
#include "game/zone/vorx.h"
#include "game/zone/vorx_kill_controller.h"
#include "game/zone/zone_damage_controller.h"

namespace game {
namespace {

// Matches "bot" anywhere in the id, so "bot_3" counts and so would "robot".
bool IsBot(const CharacterModel& character) { return character.AvatarId().find("bot") != std::string::npos; }

}  // namespace

// A radius of 100 gives about 0.78. The cap takes over from a radius of about 159, which also
// gives the unbounded circle before the first stage a finite scale.
float VorxController::BlueZoneScale(float radius) { return std::min(2.0f * radius / 255.0f, 1.25f); }

std::int32_t VorxController::OponentCount() const { return _model ? _model->Description().EnemyCount() : 0; }

void VorxController::Init(BattleController& battle, std::shared_ptr<Player> player,
                          std::shared_ptr<LocationModel> location, std::shared_ptr<Vorx> model) {
    if (!player || !location || !model) throw engine::ArgumentNullError("the zone match needs the player, location and model");
    // All checks run before a field is changed, so a failed Init leaves the controller as it was.
    // The spawn and kill controllers are optional and are tested at each use instead.
    if (!LifePlayersController || !ZoneInfoController || !OutVisionHideController || !NotifyEventController)
        throw engine::NullReferenceError("the zone scene lacks a HUD controller of the match");
    if (!ResultDialog) throw engine::NullReferenceError("the zone scene has no result dialog");
    // OnCharacterDie takes the first level without a test of its own and relies on this one.
    if (model->Description().Levels().empty())
        throw engine::KeyNotFoundError("the match \"" + model->Id() + "\" has no \"levels\" entry for its opponent-death reward");
    _battle = &battle;
    _player = std::move(player);
    _location = std::move(location);
    _dieCount = 0;
    _playerKills = 0;
    _time = 0;
    _ended = false;
    _leftForLobby = false;
    Paused = false;
    _result = {};

    const auto characters = _location->Characters();
    // Later arrivals come through Added, and those already present through the loop below. Only
    // the later ones are filtered to bots.
    _connections += characters->Added().Subscribe(
        [this](auto&, const std::shared_ptr<CharacterModel>& character) { OnCharacterAdded(character); });
    for (const auto& character : characters->Values()) Subscribe(*character);

    _model = std::move(model);
    // The handlers look the zone object up when the event comes, so subscribing before the objects
    // exist is harmless: Place ignores a null object.
    _modelConnections += _model->BlueVorxZone().OnChange.Subscribe(
        [this](engine::Vector2 center, float radius) { Place(_blueZone.Get(), center, BlueZoneScale(radius)); });
    _modelConnections += _model->WhiteVorxZone().OnChange.Subscribe(
        [this](engine::Vector2 center, float radius) { Place(_whiteZone.Get(), center, WhiteZoneScale(radius)); });
    // The zone controllers are enabled only once the start delay is over.
    _modelConnections += _model->OnDelayComplete.Subscribe([this](Vorx&) {
        if (_blueZoneController) _blueZoneController->Enable();
        if (_whiteZoneController) _whiteZoneController->Enable();
    });

    LifePlayersController->Init();
    // The extra one is the player: 29 opponents show as 30.
    LifePlayersController->DrawText(OponentCount() + 1, 0);
    if (SpawnPlayersController) SpawnPlayersController->Init();
    if (VorxKillController) VorxKillController->Init(battle);
    ZoneInfoController->Init(*_model);
    OutVisionHideController->BattleController = &battle;
    NotifyEventController->Init(*_model);

    auto& world = GetWorld();
    RegisterVorxZoneTemplates(world.Templates());
    const auto instantiate = [&](std::string_view path, VorxZoneController*& controller) -> engine::GameObject& {
        auto& object = world.Instantiate(path, &battle.LocationTransform());
        controller = object.GetComponent<VorxZoneController>();
        if (!controller)
            throw engine::InvalidOperationError("the zone object \"" + std::string(path) + "\" has no zone controller");
        // Both objects' controllers are given the blue circle, the white one's too; the white
        // object differs in where Place puts it.
        controller->Init(battle, _location, _model->Description().Zone(), _model->BlueVorxZone());
        return object;
    };
    _blueZone = instantiate(BlueZonePath, _blueZoneController);
    _whiteZone = instantiate(WhiteZonePath, _whiteZoneController);

    ResultDialog->SetOnConfirm([this] { GoToLobby(); });
}

// The connections are stored beside the character's address, which is how OnCharacterDie finds and
// drops them.
void VorxController::Subscribe(CharacterModel& character) {
    engine::Connections connections;
    connections += character.OnDie().Subscribe([this](CharacterModel& dead) { OnCharacterDie(dead); });
    connections += character.OnChangePositionLocker().Subscribe(
        [this](CharacterModel& moving, ChangePositionLockerEventArgs& args) { OnChangePositionLocker(moving, args); });
    _characterConnections.emplace_back(&character, std::move(connections));
}

void VorxController::OnCharacterAdded(const std::shared_ptr<CharacterModel>& character) {
    if (!IsBot(*character)) return;
    if (SpawnPlayersController) SpawnPlayersController->AddSpawned();
    Subscribe(*character);
}

void VorxController::OnChangePositionLocker(CharacterModel&, ChangePositionLockerEventArgs& args) {
    // The event returns nothing, so a move is refused by locking its arguments.
    if (CheckLeavePosition(*_location->Description(), args.NewPosition.x, args.NewPosition.z, false)) args.Lock();
}

void VorxController::OnCharacterDie(CharacterModel& character) {
    const bool byPlayer = character.LastAvatarId() == "player";
    if (byPlayer) ++_playerKills;
    const auto it = std::find_if(_characterConnections.begin(), _characterConnections.end(),
                                 [&](const auto& entry) { return entry.first == &character; });
    // Dropping the dead character's connections here keeps a repeated death event from counting it
    // twice.
    if (it != _characterConnections.end()) {
        it->second.DisconnectAll();
        _characterConnections.erase(it);
    }
    ++_dieCount;
    _result.Deaths.push_back({character.AvatarId(), _time, byPlayer});
    LifePlayersController->DrawText(OponentCount() + 1, _dieCount);
    if (SpawnPlayersController) SpawnPlayersController->CharactersOnDied();

    // The reward goes to the player for each counted death, whoever caused it; byPlayer affects
    // only the kill count and the record.
    Arguments arguments;
    arguments.AddEntity("character", _player->Character().get());
    _model->Description().Levels()[0]->OponentDieReward()->Award(_player.get(), &arguments);

    // With 29 opponents, the 29th death leaves 0: the zone model stops and the player gets place
    // 0, the winner's.
    const std::int32_t remaining = OponentCount() - _dieCount;
    if (remaining <= 0) {
        Paused = true;
        ShowResult(0);
    } else {
        NotifyEventController->DrawLifePlayersCountText(OponentCount() + 1, _dieCount);
    }
}

void VorxController::OnPlayerDie() {
    ZoneInfoController->Hide();
    // With 29 opponents and 12 deaths the place is 17. The lower bound keeps it from going
    // negative.
    ShowResult(std::max(0, OponentCount() - _dieCount));
}

void VorxController::ShowResult(std::int32_t place) {
    // Once per match: a later death neither shows it again nor applies the match to the rank twice.
    if (_ended) return;
    _ended = true;
    _result.Kills = _playerKills;
    _result.Place = place;
    _result.Time = _time;
    // Subscribers get the filled result before the dialog appears, so whatever they update is
    // already done when it shows.
    OnMatchEnd.Raise(_result);
    ResultDialog->SetValues(_playerKills, place);
    ResultDialog->Show();
}

// The model's subscriptions stay, so the circles go on moving after the player's death until
// Dispose.
void VorxController::DetachOnDieCharactecters() {
    _connections.DisconnectAll();
    for (auto& [character, connections] : _characterConnections) connections.DisconnectAll();
    _characterConnections.clear();
}

void VorxController::GoToLobby() {
    // A repeated confirmation must not ask for the level switch twice.
    if (_leftForLobby) return;
    _leftForLobby = true;
    // Nothing may be hurt or culled between the confirmation and the scene's end.
    if (_blueZoneController) _blueZoneController->Dispose();
    if (_whiteZoneController) _whiteZoneController->Dispose();
    if (VorxKillController) VorxKillController->Dispose();
    if (_battle) _battle->DetachBattleSystems();
    if (QueueLobby) QueueLobby();
}

void VorxController::Update() {
    if (!_model) return;
    const double dt = Time().deltaTime;
    // Match time runs on while paused; the pause holds back only the zone model.
    _time += dt;
    if (!Paused) _model->Update(dt);
}

void VorxController::StopZone(engine::Handle<engine::GameObject>& zone, VorxZoneController*& controller) {
    // The controller belongs to the zone object, so it is touched only while the handle still
    // finds that object. Both references are cleared either way.
    if (auto* object = zone.Get()) {
        if (controller) controller->Dispose();
        GetWorld().Destroy(*object);
    }
    zone = {};
    controller = nullptr;
}

void VorxController::Dispose() {
    // The location doubles as the sign that Init has subscribed to characters.
    if (_location) {
        DetachOnDieCharactecters();
        _location.reset();
    }
    // Each panel is let go once disposed, so a second disposal (the scene's teardown after the
    // battle's own) never reaches a panel that may already be gone.
    if (LifePlayersController) std::exchange(LifePlayersController, nullptr)->Dispose();
    if (SpawnPlayersController) std::exchange(SpawnPlayersController, nullptr)->Dispose();
    if (VorxKillController) std::exchange(VorxKillController, nullptr)->Dispose();
    if (ZoneInfoController) std::exchange(ZoneInfoController, nullptr)->Dispose();
    // This one is not disposed; it only loses its pointer to the battle.
    if (OutVisionHideController) std::exchange(OutVisionHideController, nullptr)->BattleController = nullptr;
    if (NotifyEventController) std::exchange(NotifyEventController, nullptr)->Dispose();
    StopZone(_blueZone, _blueZoneController);
    StopZone(_whiteZone, _whiteZoneController);
    if (_model) {
        // The model is shared and may outlive this controller, while its handlers capture this, so
        // they are disconnected before the reference is dropped.
        _modelConnections.DisconnectAll();
        _model.reset();
    }
    _player.reset();
    _battle = nullptr;
    // The confirm callback captures this as well and has to be cleared before the dialog is let
    // go.
    if (ResultDialog) std::exchange(ResultDialog, nullptr)->SetOnConfirm(nullptr);
}

void VorxController::Place(engine::GameObject* zone, engine::Vector2 center, float scale) {
    if (!zone) return;
    const auto* container = zone->GetComponent<VorxZoneContainer>();
    if (!container) return;
    for (auto* transform : container->Transforms) {
        // The plane's y becomes the world z. Height stays at 0 and the vertical scale at 1, so
        // only the circle's width changes.
        transform->SetLocalPosition({center.x, 0.0f, center.y});
        transform->SetLocalScale({scale, 1.0f, scale});
    }
}

}  // namespace game
