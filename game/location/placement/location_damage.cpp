/*
 * Rolls the damage a location starts a battle with and returns it as a plan, leaving the model
 * untouched. One entry is drawn by weight, then its characters with their damage, then its
 * destroyed resources. All draws come from the one generator passed in, so their order and number
 * are part of the result: adding or moving a draw changes what a given seed produces.
 */
#include "game/location/placement/location_damage.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/location/location_content.h"

namespace game {
namespace {

// Health is compared as a floating-point number: a gap of 0.0005 still counts as full, one of
// 0.002 does not.
constexpr double FullHealthTolerance = 0.001;

// [min, max] of a damage entry's key; `what` names it in the error.
std::vector<std::int32_t> Pair(std::vector<std::int32_t> values, const std::string& what) {
    // Numbers after the second are accepted and ignored.
    if (values.size() < 2)
        throw engine::ArgumentOutOfRangeError("\"damage_location\": " + what + " needs two numbers, not " +
                                              std::to_string(values.size()));
    return values;
}

// A whole number from min up to but not including max; exactly min when the two are equal.
double Count(const std::vector<std::int32_t>& range, double r) {
    // For [1, 3], r = 0.5 gives 2 and r = 0.99 gives trunc(2.98) = 2, so 3 is not reached. The
    // subtraction is done in double so that far-apart bounds cannot overflow an int.
    return std::trunc(range[0] + (static_cast<double>(range[1]) - range[0]) * r);
}

// The list must not be empty, or size() - 1 wraps; both callers test this in their loop condition.
// With 3 candidates r = 0.5 gives index 1, and the min keeps an r of 1 inside the list.
template <class T>
std::size_t PickIndex(const std::vector<T>& candidates, double r) {
    const auto index = static_cast<std::size_t>(std::trunc(r * static_cast<double>(candidates.size())));
    return std::min(index, candidates.size() - 1);
}

}  // namespace

// Compares addresses, not ids: two trees with the same id are different objects here.
bool LocationDamage::IsDestroyed(const IPlacementResource& resource) const {
    for (const auto& destroyed : DestroyedResources)
        if (destroyed.get() == &resource) return true;
    return false;
}

DamageRandom SeededDamageRandom(std::int32_t seed) {
    auto random = std::make_shared<engine::DoubleRandom>(seed);
    // The lambda shares ownership of the generator, so copies of the returned function continue
    // one sequence instead of repeating it.
    return [random] { return random->NextDouble(); };
}

DamageRandom ClockSeededDamageRandom() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Any 32 bits of the clock do; the conversion wraps instead of overflowing.
    return SeededDamageRandom(static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks)));
}

LocationDamage DamageLocation(const ILocationPlacementModel& model, const std::vector<RawNodePtr>& entries,
                              const DamageRandom& random) {
    LocationDamage damage;
    const auto characters = model.Characters();
    // One hurt character ends the step before any entry is read or number drawn. A location
    // without characters passes.
    for (const auto& character : characters)
        if (std::abs(character->Health() - character->MaximumHealth()) > FullHealthTolerance) return damage;

    std::vector<std::int32_t> weights;
    std::int64_t sum = 0;
    for (const auto& entry : entries) {
        const auto* weight = entry ? entry->Find("weigth") : nullptr;
        if (!weight) throw engine::KeyNotFoundError("\"damage_location\": an entry has no \"weigth\"");
        weights.push_back(ToInt(*weight));
        sum += weights.back();
    }
    if (entries.empty()) return damage;

    // Weights 1 and 3 sum to 4: r = 0.1 gives 0.4, reached by the first entry, and r = 0.5 gives
    // 2, reached only when the running sum gets to 4 at the second.
    const double threshold = static_cast<double>(sum) * random();
    std::size_t chosen = 0;
    double running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= threshold) {
            chosen = i;
            break;
        }
    }
    const auto& entry = entries[chosen];

    if (!entry->Find("characters")) throw engine::KeyNotFoundError("\"damage_location\": no \"characters\"");
    const auto charactersNode = location_content::Section(entry, "characters");
    for (const auto& [id, value] : *charactersNode) {
        const auto node = GetNode(charactersNode, id);
        const auto count = Pair(GetIntList(node, "count"), "\"" + id + "\" \"count\"");
        const auto amount = Pair(GetIntList(node, "damage"), "\"" + id + "\" \"damage\"");
        std::vector<std::shared_ptr<IPlacementCharacter>> candidates;
        for (const auto& character : characters)
            if (character->Id() == id) candidates.push_back(character);
        // Picks without replacement, so a character is hurt at most once and a count of 3 with two
        // candidates hurts two.
        for (double n = Count(count, random()); n >= 1 && !candidates.empty(); n -= 1) {
            const auto index = PickIndex(candidates, random());
            // Unlike the count, the damage keeps its fraction: [10, 20] with r = 0.25 gives 12.5.
            const double hurt = amount[0] + (static_cast<double>(amount[1]) - amount[0]) * random();
            damage.CharacterDamage.emplace_back(candidates[index], hurt);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    if (!entry->Find("resources")) throw engine::KeyNotFoundError("\"damage_location\": no \"resources\"");
    const auto resourcesNode = location_content::Section(entry, "resources");
    const auto resources = model.ResourceObjects();
    for (const auto& [id, value] : *resourcesNode) {
        // Here the id holds the count range directly, with no inner keys.
        const auto range = Pair(GetIntList(resourcesNode, id), "\"" + id + "\"");
        std::vector<std::shared_ptr<IPlacementResource>> candidates;
        for (const auto& resource : resources)
            if (resource->Id() == id) candidates.push_back(resource);
        for (double n = Count(range, random()); n >= 1 && !candidates.empty(); n -= 1) {
            const auto index = PickIndex(candidates, random());
            damage.DestroyedResources.push_back(candidates[index]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    return damage;
}

}  // namespace game
