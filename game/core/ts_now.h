#pragma once

namespace game {

// The game clock in seconds, as the simulation reads it.
class ITsNow {
public:
    virtual ~ITsNow() = default;
    virtual double Now() const = 0;
};

// The game clock kept in step with the server: it starts at the first server time, follows every
// later one forward (never back) and runs on frame time in between, but only up to a lead over the
// last server time, so a client cut off from the server cannot run its clock far ahead.
class TsNow : public ITsNow {
public:
    static constexpr double DefaultMaxAberration = 600000.0;

    TsNow(double time, double maxAberration);

    double Now() const override { return _now; }
    double ServerTime() const { return _serverTime; }
    double MaxAberration() const { return _maxAberration; }

    // A later server time; the clock jumps forward to it when behind and never moves back.
    void Sync(double serverTime);

    // The per-frame advance. The limit is tested before adding, so the clock may pass it by one
    // frame and then stands until a later server time lifts the limit.
    void Update(double deltaTime);

private:
    double _now;
    double _serverTime;
    double _maxAberration;
};

}  // namespace game
