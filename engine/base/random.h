#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/base/math.h"

namespace engine {

// Where the global generator's draws come from; tests install a scripted source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void InitState(std::int32_t seed) = 0;
    // [0, 1], both ends possible.
    virtual float Value() = 0;
    // [min, max], both ends possible.
    virtual float Range(float min, float max) = 0;
    // [min, max): max excluded; min when max <= min.
    virtual std::int32_t Range(std::int32_t min, std::int32_t max) = 0;
    // A point in the unit disc.
    virtual Vector2 InsideUnitCircle() = 0;
};

// xorshift128 seeded through a 32-bit mix: small, fast and the same on every platform.
class XorShiftRandomSource final : public RandomSource {
public:
    explicit XorShiftRandomSource(std::int32_t seed = 0) { InitState(seed); }
    void InitState(std::int32_t seed) override;
    float Value() override;
    float Range(float min, float max) override;
    std::int32_t Range(std::int32_t min, std::int32_t max) override;
    Vector2 InsideUnitCircle() override;
    std::uint32_t NextUInt();

private:
    std::uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

// Plays back given draws in order; once they run out it fails, so a test notices unplanned draws.
class ScriptedRandomSource final : public RandomSource {
public:
    void InitState(std::int32_t) override {}
    void PushValue(float value) { _floats.push_back(value); }
    void PushInt(std::int32_t value) { _ints.push_back(value); }
    void PushPoint(Vector2 value) { _points.push_back(value); }

    float Value() override;
    // Scripted values are taken as they are (not scaled into the range).
    float Range(float min, float max) override;
    std::int32_t Range(std::int32_t min, std::int32_t max) override;
    Vector2 InsideUnitCircle() override;

private:
    std::deque<float> _floats;
    std::deque<std::int32_t> _ints;
    std::deque<Vector2> _points;
};

// The global gameplay generator (seedable), and a separate stream for presentation-only draws
// so that what is shown never changes what is simulated.
class Random {
public:
    static void InitState(std::int32_t seed) { Source().InitState(seed); }
    static float Value() { return Source().Value(); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static std::int32_t Range(std::int32_t min, std::int32_t max) { return Source().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }

    static RandomSource& Source();
    static RandomSource& Presentation();
    // Installs a source (a scripted one in tests); returns the previous one.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
};

// Swaps in a scripted global source for one scope.
class ScopedRandomScript {
public:
    ScopedRandomScript();
    ~ScopedRandomScript();
    ScopedRandomScript(const ScopedRandomScript&) = delete;
    ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;
    ScriptedRandomSource& Script() { return *_script; }

private:
    ScriptedRandomSource* _script;
    std::unique_ptr<RandomSource> _previous;
};

// A separately seedable generator object giving doubles in [0, 1) (xoshiro256** over a
// splitmix64 expansion of the seed).
class DoubleRandom {
public:
    explicit DoubleRandom(std::int32_t seed);
    double NextDouble();
    // [0, max): 0 when max <= 0.
    std::int32_t Next(std::int32_t max);
    // [min, max): min when max <= min.
    std::int32_t Next(std::int32_t min, std::int32_t max);

private:
    std::uint64_t NextBits();
    std::uint64_t _s[4];
};

}  // namespace engine
