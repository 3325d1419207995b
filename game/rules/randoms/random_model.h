#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "game/core/factory_builder.h"

namespace game {

// A persistent seeded random sequence of the player; the seed is its whole state.
class RandomModel {
public:
    static constexpr std::string_view FamilyName = "RandomModel";
    // (id in the "randoms" table, saved seed)
    using FactoryArgs = FactoryArguments<std::string, std::int32_t>;

    RandomModel(std::string id, std::int32_t seed) : _id(std::move(id)), _seed(seed) {}
    virtual ~RandomModel() = default;
    RandomModel(const RandomModel&) = delete;
    RandomModel& operator=(const RandomModel&) = delete;

    const std::string& Id() const { return _id; }
    std::int32_t Seed() const { return _seed; }
    // Raised after the seed advanced.
    engine::Event<RandomModel&>& Changed() { return _changed; }

    // One step on; past the largest seed it wraps to the smallest.
    virtual void NextSeed();
    // [0, 1).
    virtual double GetDouble(bool incSeed) = 0;
    // [0, max) for max >= 1, 0 for max 0; ArgumentOutOfRangeError for a negative max.
    virtual std::int32_t GetInt(std::int32_t max, bool incSeed) = 0;

    // Each advances the seed by one. The int form excludes max.
    std::int32_t FromRange(std::int32_t min, std::int32_t max);
    double FromRange(double min, double max);
    float FromRange(float min, float max);

protected:
    void SetSeed(std::int32_t seed) { _seed = seed; }

private:
    std::string _id;
    std::int32_t _seed;
    engine::Event<RandomModel&> _changed;
};

// [0, 1) from the sine of the seed: the low 16 bits of sin(seed) scaled by 2^32, over 65536.
double SinFraction(double seed);

// Values from the sine of the seed: the same seed always gives the same value.
class SinRandomModel final : public RandomModel {
public:
    // A seed of 0 (never saved yet) is replaced by a draw from the global generator in [1, 50000).
    SinRandomModel(std::string id, std::int32_t seed);

    double GetDouble(bool incSeed) override;
    std::int32_t GetInt(std::int32_t max, bool incSeed) override;
};

void RegisterRandomModels(FactoryBuilder& factory);

}  // namespace game
