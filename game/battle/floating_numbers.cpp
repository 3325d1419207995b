/*
 * Collects health changes in two queues as they happen and turns them into numbers when drawn, the
 * losses first in their order, then the gains.
 */
#include "game/battle/floating_numbers.h"

#include <cmath>

namespace game {

// An unchanged amount lands in the falling queue, where One drops it for its zero difference.
void FloatingNumbers::Changed(double oldAmount, double newAmount) {
    (newAmount > oldAmount ? _rising : _falling).push_back({oldAmount, newAmount, false});
    if (newAmount <= 0) Clear();
}

void FloatingNumbers::Clear() {
    _rising.clear();
    _falling.clear();
}

void FloatingNumbers::Draw(const Show& show) {
    while (!_falling.empty()) {
        const auto hit = _falling.front();
        _falling.pop_front();
        One(hit.Prev, hit.New, show);
        if (hit.New <= 0) return;
    }
    if (_rising.empty()) return;
    // Gains of 50 to 60 and 60 to 75 span 50 to 75 and show 25.
    const double from = _rising.front().Prev;
    const double to = _rising.back().New;
    _rising.clear();
    One(from, to, show);
}

void FloatingNumbers::One(double prev, double now, const Show& show) const {
    const double delta = prev - now;
    if (std::abs(delta) < 0.001) return;
    const auto type = delta > 0 ? (_isPlayer ? HpHudType::Damage : HpHudType::DamageSelf) : HpHudType::Heal;
    show(std::abs(delta), type);
}

}  // namespace game
