/*
 * Advances a clock by frame time between server times.
 */
#include "game/core/ts_now.h"

namespace game {

TsNow::TsNow(double time, double maxAberration) : _now(time), _serverTime(time), _maxAberration(maxAberration) {}

void TsNow::Sync(double serverTime) {
    _serverTime = serverTime;
    if (_now < serverTime) _now = serverTime;
}

void TsNow::Update(double deltaTime) {
    // With server time 100 and a limit of 10, a clock at 110 still advances; at 110.5 it stands.
    if (_now <= _serverTime + _maxAberration) _now += deltaTime;
}

}  // namespace game
