#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/core/ts_now.h"
#include "game/zone/i_vorx.h"
#include "game/zone/vorx_descriptions.h"

namespace game {

// What a match reports with the whole seconds left of the phase.
enum class VorxZoneStatus : std::int32_t { Delay = 0, Wait = 1, StartScaling = 2, Scale = 3 };

// One stage at run time: its description and the centre shift drawn for it once.
class VorxZoneInfo {
public:
    explicit VorxZoneInfo(const VorxZoneInfoDescription& description) : _description(description) {}

    // Draws the shift from a fresh generator seeded with the seed: each axis in (-Offset, Offset).
    void Generate(std::int32_t seed);

    engine::Vector2 Offset() const { return _offset; }
    const VorxZoneInfoDescription& Description() const { return _description; }

private:
    VorxZoneInfoDescription _description;
    engine::Vector2 _offset{0.0f, 0.0f};
};

// The clock of one zone match: frame time in, the blue (current) and white (target) circles and
// status events out. It hurts nobody itself; the zone-mode controller drives it every frame.
class Vorx final : public IVorx {
public:
    // Draws every stage's shift and fixes FinalZoneStateTs from the clock's now.
    Vorx(std::shared_ptr<const IVorxDescription> description, const ITsNow& clock);

    const std::string& Id() const override { return _description->Id(); }

    // Status with the whole seconds left, truncated toward zero.
    engine::Event<VorxZoneStatus, std::int32_t> OnChangeStatus;
    // Raised once when the start delay has run out (again after Dispose).
    engine::Event<Vorx&> OnDelayComplete;

    const IVorxDescription& Description() const { return *_description; }
    const VorxZone& BlueVorxZone() const override { return _blueVorxZone; }
    const VorxZone& WhiteVorxZone() const override { return _whiteVorxZone; }
    // For the subscribers of the circles' changes.
    VorxZone& BlueVorxZone() { return _blueVorxZone; }
    VorxZone& WhiteVorxZone() { return _whiteVorxZone; }
    bool IsChanged() const override { return _isChanged; }
    double FinalZoneStateTs() const override { return _finalZoneStateTs; }

    // Advances the match by dt seconds of frame time.
    void Update(double dt);

    // Restarts the clock from before the start delay and drops the stages; the circles and
    // FinalZoneStateTs stay as they are.
    void Dispose();

private:
    std::shared_ptr<const IVorxDescription> _description;
    VorxZone _blueVorxZone;
    VorxZone _whiteVorxZone;
    bool _isChanged = false;
    double _finalZoneStateTs = 0;
    bool _waitComplete = false;
    double _elapsedTime = 0;
    std::vector<VorxZoneInfo> _zoneInfoItems;
};

}  // namespace game
