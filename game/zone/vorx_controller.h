#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "game/ui/kit/controller_base.h"
#include "game/zone/vorx_hud.h"

namespace game {

class BattleController;
class CharacterModel;
class ChangePositionLockerEventArgs;
class LocationModel;
class Player;
class Vorx;
class VorxKillController;
class VorxOutVisionHideController;
class VorxZoneController;

// One counted death of a match: who died, after how many seconds of the match, and whether the
// player's strike did it.
struct VorxDeath {
    std::string AvatarId;
    double Time = 0;
    bool ByPlayer = false;
};

// How a match ended for the player.
struct VorxMatchResult {
    std::int32_t Kills = 0;
    // Counted opponents still alive: 0 for the winner.
    std::int32_t Place = 0;
    double Time = 0;
    std::vector<VorxDeath> Deaths;
};

// Runs a zone match on the scene side: steps the match model every frame unless paused, shows
// the two circles, keeps subscribed characters inside the leave line, counts opponents' deaths
// and the player's kills, pays each death's reward, and ends the match with the result dialog.
class VorxController : public ControllerBase {
public:
    // Scene settings; the first four and the result dialog are required, the spawn counter and
    // the cull optional. The panels and the result dialog are the battle HUD's, taken when the
    // battle starts. Non-owning: components of the scene.
    IVorxLifePlayers* LifePlayersController = nullptr;
    IVorxZoneInfo* ZoneInfoController = nullptr;
    VorxOutVisionHideController* OutVisionHideController = nullptr;
    IVorxNotifyEvent* NotifyEventController = nullptr;
    IVorxSpawnPlayers* SpawnPlayersController = nullptr;
    game::VorxKillController* VorxKillController = nullptr;
    IVorxResult* ResultDialog = nullptr;
    // What the confirmation does after the battle systems are detached: queue the lobby.
    std::function<void()> QueueLobby;

    // Stops the match model's steps.
    bool Paused = false;

    // Raised once, when the match ends for the player (won or lost), before the result shows.
    engine::Event<const VorxMatchResult&> OnMatchEnd;

    void Init(BattleController& battle, std::shared_ptr<Player> player, std::shared_ptr<LocationModel> location,
              std::shared_ptr<Vorx> model);
    void OnPlayerDie();
    void DetachOnDieCharactecters();
    // Once per match: the battle systems leave, zone damage and the cull stop, the lobby is queued.
    void GoToLobby();
    void Dispose() override;

    std::int32_t OponentCount() const;
    std::int32_t OpponentDeaths() const { return _dieCount; }
    std::int32_t PlayerKills() const { return _playerKills; }
    bool Ended() const { return _ended; }
    const VorxMatchResult& Result() const { return _result; }
    // Null before Init and after Dispose.
    engine::GameObject* BlueZone() const { return _blueZone.Get(); }
    engine::GameObject* WhiteZone() const { return _whiteZone.Get(); }

    // The drawn scale of the blue zone's object for a radius (its model is 255 across, capped).
    static float BlueZoneScale(float radius);
    static float WhiteZoneScale(float radius) { return 2.0f * radius; }

protected:
    void Update() override;
    // Torn down with its scene without the battle's disposal.
    void OnDestroy() override { Dispose(); }

private:
    void Subscribe(CharacterModel& character);
    void OnCharacterAdded(const std::shared_ptr<CharacterModel>& character);
    void OnCharacterDie(CharacterModel& character);
    void OnChangePositionLocker(CharacterModel& character, ChangePositionLockerEventArgs& args);
    void ShowResult(std::int32_t place);
    void StopZone(engine::Handle<engine::GameObject>& zone, VorxZoneController*& controller);
    static void Place(engine::GameObject* zone, engine::Vector2 center, float scale);

    BattleController* _battle = nullptr;  // non-owning: the battle owns this controller's scene
    std::shared_ptr<Player> _player;
    std::shared_ptr<LocationModel> _location;
    std::shared_ptr<Vorx> _model;
    engine::Handle<engine::GameObject> _blueZone;
    engine::Handle<engine::GameObject> _whiteZone;
    VorxZoneController* _blueZoneController = nullptr;   // non-owning: on the zone objects
    VorxZoneController* _whiteZoneController = nullptr;
    engine::Connections _connections;
    engine::Connections _modelConnections;
    std::vector<std::pair<CharacterModel*, engine::Connections>> _characterConnections;
    std::int32_t _dieCount = 0;
    std::int32_t _playerKills = 0;
    double _time = 0;
    bool _ended = false;
    bool _leftForLobby = false;
    VorxMatchResult _result;
};

}  // namespace game
