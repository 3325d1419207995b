#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/base/math.h"

namespace engine {

// The results of the last few queries between two points, for a query whose result depends only
// on its two points and on state whose every change clears these. Points match bit for bit, so a
// found result is the one the query would give again.
template <class Result, std::size_t Size>
class RecentQueries {
public:
    const Result* Find(const Vector3& from, const Vector3& to) const {
        const Key key = KeyOf(from, to);
        for (std::size_t i = 0; i < _count; ++i)
            if (_keys[i] == key) return &_results[i];
        return nullptr;
    }

    // Replaces the oldest result once all places are taken.
    void Store(const Vector3& from, const Vector3& to, Result result) {
        _keys[_next] = KeyOf(from, to);
        _results[_next] = std::move(result);
        _next = (_next + 1) % Size;
        if (_count < Size) ++_count;
    }

    void Clear() {
        _count = 0;
        _next = 0;
    }

    std::size_t Count() const { return _count; }

private:
    // The points' bits, kept apart from the results so that a search runs over them alone.
    struct Key {
        std::uint64_t words[3] = {0, 0, 0};
        bool operator==(const Key& other) const {
            return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2];
        }
    };

    static std::uint64_t Pair(float low, float high) {
        return std::uint64_t{std::bit_cast<std::uint32_t>(low)} | std::uint64_t{std::bit_cast<std::uint32_t>(high)} << 32;
    }
    static Key KeyOf(const Vector3& from, const Vector3& to) {
        return Key{{Pair(from.x, from.y), Pair(from.z, to.x), Pair(to.y, to.z)}};
    }

    std::array<Key, Size> _keys{};
    std::array<Result, Size> _results{};
    std::size_t _count = 0;
    std::size_t _next = 0;
};

}  // namespace engine
