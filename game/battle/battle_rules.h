#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"

namespace game {

class LocationDescription;

// The device preference counting the player's deaths.
inline constexpr std::string_view DeathCountKey = "death_count";

// The stored death count after one more death: a count of at most 1000 grows by one, a larger
// one starts again at 10.
std::int32_t NextDeathCount(std::int32_t stored);

// A seed from the game clock: its time rounded to whole seconds (halves to even), reduced in 64
// bits and only then narrowed, so a clock far from 0 never overflows.
std::int32_t ClockSeed(double now);

// The entry slot among `count` side entrances for the game clock's time: the time rounded to
// whole seconds seeds a double generator (ClockSeed), whose first draw picks the slot.
std::size_t EnterSlotIndex(double now, std::size_t count);

// On or beyond the leave line: the borders widened by the location's leave margin, three times
// that margin for a location character.
bool CheckLeavePosition(const LocationDescription& description, float x, float z, bool isLocationCharacter);
// On or beyond the borders themselves.
bool CheckBorderPosition(const LocationDescription& description, float x, float z);

// When a character crosses the leave line. Armed once it crossed (or started beyond it); disarmed
// only when it came back strictly inside the borders.
class LeaveWatch {
public:
    LeaveWatch() = default;
    LeaveWatch(const LocationDescription& description, bool isLocationCharacter, engine::Vector2 start);

    // True when this move takes a living character across the line.
    bool Moved(engine::Vector2 from, engine::Vector2 to, bool alive);
    bool Armed() const { return _armed; }

private:
    const LocationDescription* _description = nullptr;  // non-owning: the battle's location
    bool _locationCharacter = false;
    bool _armed = false;
};

// Slots for the location's characters, in their collection order: each character of a kind with
// a spawn point takes the free slot nearest to it; the rest take the lowest free slots in order;
// who finds none gets none (and stands at the origin). Equal distances keep the slots' order.
std::vector<std::optional<std::size_t>> AssignSlots(const std::vector<std::string>& avatarIds,
                                                    const std::vector<engine::Vector2>& slots,
                                                    const engine::OrderedMap<engine::Vector2>& spawnPoints);

}  // namespace game
