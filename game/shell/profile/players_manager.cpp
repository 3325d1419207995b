/*
 * Builds the player's profile from its save record, passes it the clock's time on each update and
 * turns its change events into save marks. SetHost has to run before Init with a record, and Save
 * clears the marks as it hands out the profile's node.
 */
#include "game/shell/profile/players_manager.h"

#include "engine/base/errors.h"

namespace game {

PlayersManager::PlayersManager() = default;

PlayersManager::~PlayersManager() { _connections.DisconnectAll(); }

void PlayersManager::Init(GameManager* gameManager) { _manager = gameManager; }

void PlayersManager::Init(GameManager* gameManager, const RawNodePtr& record) {
    Init(gameManager);
    if (!_host) throw engine::InvalidOperationError("the players manager has no host");
    const ITsNow* clock = _host->Clock();
    if (!clock) throw engine::InvalidOperationError("the profile needs the game clock");
    _isNeedSave = true;
    _isNeedImportantSave = true;
    // Built before the old profile is let go, so that a record that fails keeps the old one.
    auto player = std::make_shared<Player>("0", _host->GetReferences(), *clock, record);
    // Dropped before the swap, so a late change to the old profile cannot mark the new one for
    // saving.
    _connections.DisconnectAll();
    _self = std::move(player);
    _connections += _self->OnChangePlayer.Subscribe([this] { _isNeedSave = true; });
    _connections += _self->OnImportantChangePlayer.Subscribe([this] { _isNeedImportantSave = true; });
}

void PlayersManager::OnUpdate() {
    if (!_self || !_host) return;
    if (const ITsNow* clock = _host->Clock()) _self->UpdateTime(clock->Now());
}

RawNodePtr PlayersManager::Save() {
    // Cleared before serializing, so a change raised during or after it marks the next save.
    _isNeedSave = false;
    _isNeedImportantSave = false;
    _isNeedGuaranteed = false;
    return _self ? _self->Serialize() : RawNode::Make();
}

}  // namespace game
