#pragma once

#include <cstdint>
#include <functional>

namespace game {

class Vorx;

// What the zone mode asks of the battle HUD's panels; the HUD's controllers implement these, so
// the zone never reaches the interface's widgets.

// How many are still alive, the player included.
class IVorxLifePlayers {
public:
    virtual ~IVorxLifePlayers() = default;
    virtual void Init() = 0;
    virtual void DrawText(int maxCount, int dieCount) = 0;
    virtual void Dispose() = 0;
};

// The zone's status line with its countdown; it follows the match's status itself.
class IVorxZoneInfo {
public:
    virtual ~IVorxZoneInfo() = default;
    virtual void Init(Vorx& model) = 0;
    virtual void Hide() = 0;
    virtual void Dispose() = 0;
};

// The centred notice of a shrink (it follows the match itself) and of each opponent's death.
class IVorxNotifyEvent {
public:
    virtual ~IVorxNotifyEvent() = default;
    virtual void Init(Vorx& model) = 0;
    virtual void DrawLifePlayersCountText(int maxCount, int dieCount) = 0;
    virtual void Dispose() = 0;
};

// A developer's count of the bots on the scene.
class IVorxSpawnPlayers {
public:
    virtual ~IVorxSpawnPlayers() = default;
    virtual void Init() = 0;
    virtual void AddSpawned() = 0;
    virtual void CharactersOnDied() = 0;
    virtual void Dispose() = 0;
};

// The mode's result dialog: showing it applies the match to the rank; its confirmation calls
// the handler.
class IVorxResult {
public:
    virtual ~IVorxResult() = default;
    // Kills by the player; place counts the opponents still alive (0 for the winner).
    virtual void SetValues(std::int32_t kills, std::int32_t place) = 0;
    virtual void Show() = 0;
    virtual void SetOnConfirm(std::function<void()> handler) = 0;
};

}  // namespace game
