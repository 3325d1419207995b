/*
 * Supplies random draws from a replaceable global source, a separate presentation stream and
 * standalone DoubleRandom objects. The global source is owned by one static pointer that SetSource
 * swaps and never leaves null. ScopedRandomScript uses that swap to play scripted values for a
 * scope. Nothing here locks, so threads sharing a generator must synchronise their draws.
 */
#include "engine/base/random.h"

#include <cmath>

#include "engine/base/errors.h"

namespace engine {
namespace {

std::uint32_t Mix32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::unique_ptr<RandomSource>& GlobalSource() {
    static std::unique_ptr<RandomSource> source = std::make_unique<XorShiftRandomSource>(0);
    return source;
}

template <class T>
T TakeFront(std::deque<T>& queue, const char* what) {
    if (queue.empty()) throw InvalidOperationError(std::string("the random script has no ") + what + " left");
    T value = queue.front();
    queue.pop_front();
    return value;
}

}  // namespace

void XorShiftRandomSource::InitState(std::int32_t seed) {
    const auto s = static_cast<std::uint32_t>(seed);
    _x = Mix32(s);
    // Each word is mixed from the one before it. Seed 0 leaves _x at 0, and the constants keep the
    // later words from following it.
    _y = Mix32(_x ^ 0x6c078965U);
    _z = Mix32(_y ^ 0x9908b0dfU);
    _w = Mix32(_z ^ 0x12345678U);
    // The generator cannot leave an all-zero state; it would return 0 forever.
    if ((_x | _y | _z | _w) == 0) _w = 1;
}

std::uint32_t XorShiftRandomSource::NextUInt() {
    const std::uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

float XorShiftRandomSource::Value() {
    // 23 bits over 2^23 - 1 steps, so that both 0 and 1 can come out.
    constexpr std::uint32_t steps = (1U << 23) - 1;
    return static_cast<float>(NextUInt() & steps) / static_cast<float>(steps);
}

float XorShiftRandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

std::int32_t XorShiftRandomSource::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    // The subtraction is done in 64 bits because the full int range does not fit in 32. For
    // Range(5, 8) the span is 3, and a draw of 10 gives 5 + 1 = 6. An empty range returns above
    // without using a draw.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(NextUInt() % span));
}

Vector2 XorShiftRandomSource::InsideUnitCircle() {
    // Points in the square's corners are rejected, which keeps the disc evenly covered, so the
    // number of draws per call varies.
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

float ScriptedRandomSource::Value() { return TakeFront(_floats, "float draws"); }
// Shares its queue with Value, so a script must push floats in the order of both kinds of call.
float ScriptedRandomSource::Range(float, float) { return TakeFront(_floats, "float draws"); }
std::int32_t ScriptedRandomSource::Range(std::int32_t, std::int32_t) { return TakeFront(_ints, "integer draws"); }
Vector2 ScriptedRandomSource::InsideUnitCircle() { return TakeFront(_points, "disc points"); }

RandomSource& Random::Source() { return *GlobalSource(); }

RandomSource& Random::Presentation() {
    static XorShiftRandomSource presentation(0x51ed);
    return presentation;
}

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    auto previous = std::move(GlobalSource());
    // A null source installs a fresh generator with seed 0, so Source can always dereference.
    GlobalSource() = source ? std::move(source) : std::make_unique<XorShiftRandomSource>(0);
    return previous;
}

ScopedRandomScript::ScopedRandomScript() {
    auto script = std::make_unique<ScriptedRandomSource>();
    // The global pointer owns the script; this raw pointer is valid only while the script stays
    // installed.
    _script = script.get();
    _previous = Random::SetSource(std::move(script));
}

ScopedRandomScript::~ScopedRandomScript() { Random::SetSource(std::move(_previous)); }

DoubleRandom::DoubleRandom(std::int32_t seed) {
    // Going through unsigned stops a negative seed from being sign-extended: -1 becomes
    // 0xFFFFFFFF.
    std::uint64_t state = static_cast<std::uint32_t>(seed);
    for (auto& word : _s) word = SplitMix64(state);
}

std::uint64_t DoubleRandom::NextBits() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

// The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53, never 1.
double DoubleRandom::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

std::int32_t DoubleRandom::Next(std::int32_t max) { return Next(0, max); }

std::int32_t DoubleRandom::Next(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    const auto span = static_cast<double>(static_cast<std::int64_t>(max) - min);
    // Truncation happens before min is added, so negative ranges round the same way: Next(-3, 0)
    // with 0.5 gives -3 + 1 = -2.
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(NextDouble() * span));
}

}  // namespace engine
