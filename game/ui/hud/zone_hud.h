#pragma once

#include <cstdint>
#include <string>

#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "game/ui/kit/controller_base.h"
#include "game/zone/vorx_hud.h"

namespace engine {
class CanvasGroup;
class Label;
class Localization;
}  // namespace engine

namespace game {

class Vorx;
enum class VorxZoneStatus : std::int32_t;

// The terms a zone panel's texts are translated with.
class VorxPanelTerms {
public:
    // Non-owning: the game's, given with the HUD; the process's main one when unset.
    engine::Localization* Localization = nullptr;

protected:
    const engine::Localization& Terms() const;
};

// How many are still alive, the player included.
class VorxLifePlayersController : public ControllerBase, public IVorxLifePlayers, public VorxPanelTerms {
public:
    engine::Label* Text = nullptr;  // non-owning, provided by the scene

    void Init() override;
    void DrawText(int maxCount, int dieCount) override;
    void Dispose() override;

    // The counter's text: the translated caption and the living count.
    static std::string LifeText(const engine::Localization& localization, int maxCount, int dieCount);
};

// The zone's stage under the minimap with its countdown.
class VorxZoneInfoController : public ControllerBase, public IVorxZoneInfo, public VorxPanelTerms {
public:
    engine::Label* Text = nullptr;  // non-owning, provided by the scene

    void Init(Vorx& model) override;
    void DrawZoneStatus(VorxZoneStatus status, std::int32_t seconds);
    void Hide() override;
    void Dispose() override;

    // Seconds as minutes and seconds of a clock, hours dropped: 3725 is "02:05".
    static std::string ClockText(std::int32_t seconds);

private:
    Vorx* _vorx = nullptr;  // non-owning: the match outlives its HUD
    engine::Connection _status;
};

// The centred notice of a coming or starting shrink and of each opponent's death: full for 2 s
// after the last restart, then fading by the frame time.
class VorxNotifyEventController : public ControllerBase, public IVorxNotifyEvent, public VorxPanelTerms {
public:
    static constexpr double HoldSeconds = 2.0;

    // Non-owning, provided by the scene.
    engine::Label* Text = nullptr;
    engine::CanvasGroup* CanvasGroup = nullptr;

    void Init(Vorx& model) override;
    void DrawLifePlayersCountText(int maxCount, int dieCount) override;
    void Dispose() override;

protected:
    void OnDisable() override;

private:
    void OnStatus(VorxZoneStatus status, std::int32_t seconds);
    void ShowNotice();
    void Hide();
    engine::Routine Fade();

    Vorx* _vorx = nullptr;  // non-owning: the match outlives its HUD
    engine::Connection _status;
    engine::RoutineHandle _fade;
};

// A developer's count of the bots on the scene.
class VorxSpawnPlayersController : public ControllerBase, public IVorxSpawnPlayers {
public:
    engine::Label* Text = nullptr;  // non-owning, provided by the scene

    void Init() override { DrawText(); }
    void DrawText();
    void CharactersOnDied() override;
    void AddSpawned() override;
    void Dispose() override;
    int SpawnCount() const { return _spawnCounts; }

private:
    int _spawnCounts = 0;
};

}  // namespace game
