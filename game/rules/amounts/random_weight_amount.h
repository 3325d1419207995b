#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/random.h"
#include "game/rules/amount.h"

namespace game {

class IWeightAmount {
public:
    virtual ~IWeightAmount() = default;
    virtual float Weight() const = 0;
    virtual float Amount() const = 0;
};

// One weighted entry of "random_weight": a plain number, not an amount element.
class WeightAmount final : public IWeightAmount {
public:
    explicit WeightAmount(const RawNodePtr& node);
    float Weight() const override { return _weight; }
    float Amount() const override { return _amount; }

private:
    float _amount;
    float _weight;
};

// The amount of one entry picked by weight, drawn from the instance's own generator.
class RandomWeightAmount final : public game::Amount {
public:
    explicit RandomWeightAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

    // The entry chosen for a draw r in [0, 1): the first whose running weight share reaches r;
    // the last entry whatever r is. InvalidOperationError with no entries.
    double Pick(double r) const;
    const std::vector<std::shared_ptr<IWeightAmount>>& Amounts() const { return _amounts; }

    // Every instance takes its seed from one process-wide generator, so instances made at the
    // same moment still draw different sequences. Tests reseed it for a repeatable run. The seed
    // is taken at the first draw, not when the amount is built: tables are built on several
    // threads at once, and seeds taken there would depend on which thread came first.
    static void ReseedInstances(std::int32_t seed);

private:
    std::vector<std::shared_ptr<IWeightAmount>> _amounts;
    // Generating draws but is still a read of the amount: the generator is the one mutable part.
    mutable std::optional<engine::DoubleRandom> _random;
};

}  // namespace game
