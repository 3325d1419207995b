#pragma once

#include <cstdint>

#include "game/rules/resources/resource.h"

namespace game {

// While running, gains "step" units per whole "period" seconds of running time, up to
// "maximum". It starts not running, and neither the flag nor the start time is saved.
class ConsumableResource : public Resource {
public:
    ConsumableResource(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    double Amount() override;
    // Clamped to [0, maximum].
    void SetAmount(double value) override;

    void Advance(double time);
    std::int32_t Period() const { return _period; }
    std::int32_t Step() const { return _step; }
    std::int32_t Maximum() const { return _maximum; }
    bool IsRunning() const { return _isRunning; }
    void SetIsRunning(bool value);

private:
    void WriteSave();

    std::int32_t _period;
    std::int32_t _step;
    std::int32_t _maximum;
    double _ts;
    double _amountValue;
    double _startTs;
    bool _isRunning = false;
};

}  // namespace game
