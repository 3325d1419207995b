/*
 * Decides a battle's small matters from plain values: the next death count, a clock-seeded
 * entrance, border tests and who starts in which slot. The seed function feeds the entrance pick,
 * and one border test with a changing margin serves both the leave line and the border itself. The
 * watch combines those two tests into a latch, so it has to be given a character's moves in order.
 */
#include "game/battle/battle_rules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/base/random.h"
#include "game/location/location_description.h"

namespace game {

std::int32_t NextDeathCount(std::int32_t stored) { return stored <= 1000 ? stored + 1 : 10; }

std::int32_t ClockSeed(double now) {
    const auto seconds = static_cast<std::int64_t>(std::nearbyint(now));
    // Going through an unsigned type keeps the low 32 bits: 4294967301 seconds become the seed 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
}

std::size_t EnterSlotIndex(double now, std::size_t count) {
    if (count == 0) return 0;
    engine::DoubleRandom random(ClockSeed(now));
    const auto index = static_cast<std::size_t>(random.NextDouble() * static_cast<double>(count));
    // A draw of 0.5 over 3 slots gives 1.5 and so slot 1; the cap keeps a product rounded up to
    // count inside the range.
    return std::min(index, count - 1);
}

namespace {

bool Beyond(const LocationDescription& description, float x, float z, float margin) {
    return x >= description.MaxBorderX() + margin || x <= description.MinBorderX() - margin ||
           z >= description.MaxBorderZ() + margin || z <= description.MinBorderZ() - margin;
}

}  // namespace

bool CheckLeavePosition(const LocationDescription& description, float x, float z, bool isLocationCharacter) {
    const float margin = description.LeaveBorder() * (isLocationCharacter ? 3.0f : 1.0f);
    return Beyond(description, x, z, margin);
}

bool CheckBorderPosition(const LocationDescription& description, float x, float z) {
    return Beyond(description, x, z, 0.0f);
}

LeaveWatch::LeaveWatch(const LocationDescription& description, bool isLocationCharacter, engine::Vector2 start)
    : _description(&description),
      _locationCharacter(isLocationCharacter),
      _armed(CheckLeavePosition(description, start.x, start.y, isLocationCharacter)) {}

bool LeaveWatch::Moved(engine::Vector2 from, engine::Vector2 to, bool alive) {
    if (!_description) return false;
    const auto& d = *_description;
    if (!_armed) {
        // With a border at 50 and a margin of 5, a move from 54 to 56 reports a leave, going back
        // to 52 keeps the watch armed, and reaching 49 disarms it. The gap keeps a character
        // pacing about the line from reporting again and again.
        if (alive && CheckLeavePosition(d, to.x, to.y, _locationCharacter) &&
            !CheckLeavePosition(d, from.x, from.y, _locationCharacter)) {
            _armed = true;
            return true;
        }
        return false;
    }
    if (!CheckBorderPosition(d, to.x, to.y) && CheckBorderPosition(d, from.x, from.y)) _armed = false;
    return false;
}

std::vector<std::optional<std::size_t>> AssignSlots(const std::vector<std::string>& avatarIds,
                                                    const std::vector<engine::Vector2>& slots,
                                                    const engine::OrderedMap<engine::Vector2>& spawnPoints) {
    // Nearest first for every kind with a spawn point; a stable sort keeps equal distances in
    // the slots' order, so the same world always gives the same placement.
    engine::OrderedMap<std::vector<std::size_t>> preferred;
    for (const auto& [avatarId, point] : spawnPoints) {
        std::vector<std::pair<float, std::size_t>> byDistance;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const float dx = point.x - slots[i].x;
            const float dy = point.y - slots[i].y;
            byDistance.emplace_back(dx * dx + dy * dy, i);
        }
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::size_t> order;
        for (const auto& entry : byDistance) order.push_back(entry.second);
        preferred.Set(avatarId, std::move(order));
    }

    std::vector<std::optional<std::size_t>> result(avatarIds.size());
    std::set<std::size_t> used;
    std::vector<std::size_t> leftovers;
    for (std::size_t c = 0; c < avatarIds.size(); ++c) {
        auto* list = preferred.Find(avatarIds[c]);
        if (list) {
            // Characters of one kind share this list. The slot taken last stays at its front until
            // the next of them comes here and drops it with the others already used.
            const auto free = std::find_if(list->begin(), list->end(), [&](std::size_t i) { return !used.contains(i); });
            list->erase(list->begin(), free);
        }
        if (!list || list->empty()) {
            leftovers.push_back(c);
            continue;
        }
        used.insert(list->front());
        result[c] = list->front();
    }
    std::size_t next = 0;
    // next only climbs, so a slot given here needs no entry in used: with slot 1 of 4 used, the
    // leftovers get 0, 2 and 3.
    for (const auto c : leftovers) {
        while (next < slots.size() && used.contains(next)) ++next;
        if (next >= slots.size()) break;
        result[c] = next++;
    }
    return result;
}

}  // namespace game
