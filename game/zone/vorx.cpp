/*
 * Runs the timeline of a zone match: a start delay, then stages that each wait and then shrink.
 * Construction draws one random centre shift per stage and sums the end time. Each Update adds
 * frame time and walks the stages from the first to find the current one, then moves both circles
 * and raises the status. Dispose empties the stage list, after which Update has no stage left to
 * walk.
 */
#include "game/zone/vorx.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/errors.h"
#include "engine/base/random.h"

namespace game {
namespace {

// Whole seconds toward zero, held inside the event's integer range.
std::int32_t WholeSeconds(double seconds) {
    const double whole = std::trunc(seconds);
    // NaN would pass through the clamp, and casting it to an integer is undefined, so it is
    // answered first. Otherwise 2.9 gives 2 and -0.5 gives 0.
    if (std::isnan(whole)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(whole, low, high));
}

// 5i + trunc(now), formed in 64 bits so that no clock time overflows it, then wrapped to the
// generator's 32-bit seed (the same seeds a 32-bit sum gives until that sum would overflow).
std::int32_t StageSeed(std::size_t stage, double now) {
    const double whole = std::trunc(now);
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // Written as a negated range test so that NaN fails it too. Half the 64-bit range leaves room
    // for the stage term.
    if (!(whole >= -limit / 2 && whole < limit / 2))
        throw engine::OverflowError("the clock time is outside whole seconds");
    // Stage 2 at clock time 1000.7 gives 5 * 2 + 1000 = 1010. Unsigned arithmetic makes a negative
    // time wrap in a defined way.
    const std::uint64_t sum = 5u * static_cast<std::uint64_t>(stage) +
                              static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

}  // namespace

void VorxZoneInfo::Generate(std::int32_t seed) {
    engine::DoubleRandom random(seed);
    // The order of the draws is part of the result: two sizes first, then two signs. Reordering
    // them would give other zones for the same seed. With an offset of 100, r1 = 0.25 and r3 = 0.7
    // shift x by +25.
    const double r1 = random.NextDouble();
    const double r2 = random.NextDouble();
    const double r3 = random.NextDouble();
    const double r4 = random.NextDouble();
    const float offset = _description.Offset;
    _offset.x = static_cast<float>(r1 * offset) * (r3 >= 0.5 ? 1.0f : -1.0f);
    _offset.y = static_cast<float>(r2 * offset) * (r4 >= 0.5 ? 1.0f : -1.0f);
}

Vorx::Vorx(std::shared_ptr<const IVorxDescription> description, const ITsNow& clock)
    : _description(std::move(description)),
      _blueVorxZone({0.0f, 0.0f}, VorxZone::Unbounded),
      _whiteVorxZone({0.0f, 0.0f}, VorxZone::Unbounded) {
    if (!_description) throw engine::ArgumentNullError("a zone match needs its description");
    _finalZoneStateTs = clock.Now() + _description->Delay();
    const auto& stages = _description->Zone().BehavioursInfo();
    _zoneInfoItems.reserve(stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        VorxZoneInfo info(stages[i]);
        info.Generate(StageSeed(i, clock.Now()));
        _zoneInfoItems.push_back(info);
        _finalZoneStateTs += stages[i].Delay + stages[i].Duration;
    }
}

void Vorx::Update(double dt) {
    _elapsedTime += dt;
    if (!_waitComplete) {
        const double delay = _description->Delay();
        if (_elapsedTime < delay) {
            OnChangeStatus.Raise(VorxZoneStatus::Delay, WholeSeconds(delay - _elapsedTime));
            return;
        }
        // The flag keeps this branch from running again. Time beyond the delay is carried into the
        // first stage: 10.5 s elapsed against a delay of 10 leaves 0.5 s, used in this same call.
        _waitComplete = true;
        OnDelayComplete.Raise(*this);
        _elapsedTime -= delay;
    }

    // Nothing remembers the current stage; it is found anew from the elapsed time, so one long
    // frame may pass over several stages. When all are over, the loop ends without an event and
    // the circles keep their last values.
    double t = _elapsedTime;
    engine::Vector2 center{0.0f, 0.0f};
    for (const auto& item : _zoneInfoItems) {
        const auto& stage = item.Description();
        const engine::Vector2 target = center + item.Offset();
        if (t < stage.Delay) {
            _whiteVorxZone.Change(target, stage.FinishRadius);
            _blueVorxZone.Change(center, stage.StartRadius);
            OnChangeStatus.Raise(VorxZoneStatus::Wait, WholeSeconds(stage.Delay - t));
            return;
        }
        t -= stage.Delay;
        if (t < stage.Duration) {
            _isChanged = true;
            // A stage of zero duration never gets here, so there is no division by zero. Shrinking
            // from 100 to 40 over 30 s, t = 10 gives k = 1/3 and a radius of 80.
            const float k = std::clamp(static_cast<float>(t / stage.Duration), 0.0f, 1.0f);
            _whiteVorxZone.Change(target, stage.FinishRadius);
            _blueVorxZone.Change(center + item.Offset() * k,
                                 stage.StartRadius + (stage.FinishRadius - stage.StartRadius) * k);
            // True on each frame of the first second, so StartScaling can come several times, each
            // time just before Scale.
            if (WholeSeconds(t) == 0) OnChangeStatus.Raise(VorxZoneStatus::StartScaling, 0);
            OnChangeStatus.Raise(VorxZoneStatus::Scale, WholeSeconds(stage.Duration - t));
            return;
        }
        // Shifts add up from stage to stage: x shifts of 10 and then -4 put the second target at x
        // = 6.
        center = target;
        t -= stage.Duration;
        _isChanged = false;
    }
}

void Vorx::Dispose() {
    _waitComplete = false;
    _elapsedTime = 0;
    _zoneInfoItems.clear();
}

}  // namespace game
