#include "game/rules/randoms/random_model.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/random.h"

namespace game {

void RandomModel::NextSeed() {
    _seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(_seed) + 1u);
    if (_changed.HasHandlers()) _changed.Raise(*this);
}

std::int32_t RandomModel::FromRange(std::int32_t min, std::int32_t max) {
    // A span beyond the int range wraps negative and is refused by GetInt, as the plain int
    // difference would be, but without the undefined overflow.
    const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
    return min + GetInt(span, true);
}

double RandomModel::FromRange(double min, double max) { return (max - min) * GetDouble(true) + min; }

float RandomModel::FromRange(float min, float max) {
    const auto span = static_cast<double>(max - min);
    return static_cast<float>(span * GetDouble(true)) + min;
}

SinRandomModel::SinRandomModel(std::string id, std::int32_t seed) : RandomModel(std::move(id), seed) {
    if (seed == 0) SetSeed(engine::Random::Range(1, 50000));
}

double SinFraction(double seed) {
    // |sin| <= 1, so the product always fits a 64-bit integer.
    const double x = std::sin(seed) * 4294967296.0;
    const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
    return static_cast<double>(bits & 0xFFFFu) / 65536.0;
}

double SinRandomModel::GetDouble(bool incSeed) {
    if (incSeed) NextSeed();
    return SinFraction(static_cast<double>(Seed()));
}

std::int32_t SinRandomModel::GetInt(std::int32_t max, bool incSeed) {
    if (max < 0)
        throw engine::ArgumentOutOfRangeError("max must be >= 0 (parameter \"max\", actual value " +
                                              std::to_string(max) + ")");
    return static_cast<std::int32_t>(static_cast<double>(max) * GetDouble(incSeed));
}

void RegisterRandomModels(FactoryBuilder& factory) { factory.AddVariant<RandomModel, SinRandomModel>("sin"); }

}  // namespace game
