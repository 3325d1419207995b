#pragma once

#include "game/rules/resources/resource.h"

namespace game {

// Regains one unit per time_recovery seconds while below max_amount. Changes only when advanced
// or written; every read advances to the clock's now first.
class RecoveryResource : public Resource {
public:
    RecoveryResource(std::string id, const RawNodePtr& description, const RawNodePtr& init);

    double Amount() override;
    void SetAmount(double value) override;

    void Advance(double time);
    double Ts();
    double MaxAmount() const { return _maxAmount; }
    double TimeRecovery() const { return _timeRecovery; }
    // The amount dt seconds from now, without changing anything beyond the advance to now.
    double AmountAfterTime(double dt);
    // The clock time at which the amount reaches the given one (capped at max_amount).
    double TsAtAmount(double amount);

private:
    void WriteSave();

    double _amountValue;
    double _maxAmount;
    double _ts;
    double _timeRecovery;
};

}  // namespace game
