#pragma once

#include <deque>
#include <functional>

#include "game/ui/kit/hp_hud.h"

namespace game {

// One change of a character's health, waiting to be drawn.
struct HitReaction {
    double Prev = 0;
    double New = 0;
    bool Evade = false;
};

// The health changes of one character between two frames and how they become floating numbers:
// every loss its own number, all gains of a frame one number, none for the killing change.
class FloatingNumbers {
public:
    // (amount shown, kind)
    using Show = std::function<void(double amount, HpHudType type)>;

    explicit FloatingNumbers(bool isPlayer) : _isPlayer(isPlayer) {}

    // Queues a change; a change to 0 or below empties both queues, the death shows no number.
    void Changed(double oldAmount, double newAmount);
    // Drains the queues into numbers, as one frame does.
    void Draw(const Show& show);
    void Clear();
    bool Empty() const { return _rising.empty() && _falling.empty(); }

private:
    void One(double prev, double now, const Show& show) const;

    bool _isPlayer;
    std::deque<HitReaction> _rising;
    std::deque<HitReaction> _falling;
};

}  // namespace game
