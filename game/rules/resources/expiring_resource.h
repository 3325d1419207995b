#pragma once

#include <cstdint>

#include "game/rules/resources/resource.h"

namespace game {

// Resets to 0 at fixed period boundaries counted from "begin", lazily on the first read after
// a boundary. The clock is read in whole seconds.
class ExpiringResource : public Resource {
public:
    ExpiringResource(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    double Amount() override;
    // Every write stamps the time and raises.
    void SetAmount(double value) override;

private:
    std::int64_t PeriodIndex(std::int64_t time) const;

    std::int64_t _begin;
    std::int64_t _period;
    std::int64_t _ts;
    double _amountValue;
};

// Resets to 0 "period" seconds after the last write, lazily on the first read after that.
class ExpiringResourceForTime : public Resource {
public:
    ExpiringResourceForTime(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    double Amount() override;
    void SetAmount(double value) override;
    // Whole seconds left; zero or negative once expired.
    std::int64_t TimeForEnd() const;

private:
    std::int64_t _period;
    std::int64_t _ts;
    double _amountValue;
};

}  // namespace game
