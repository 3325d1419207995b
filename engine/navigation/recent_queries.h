#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "engine/base/math.h"

namespace engine {

// The results of the last few queries between two points, for a query whose result depends only
// on its two points and on state whose every change clears these. Points match bit for bit, so a
// found result is the one the query would give again.
template <class Result, std::size_t Size>
class RecentQueries {
public:
    const Result* Find(const Vector3& from, const Vector3& to) const {
        for (std::size_t i = 0; i < _count; ++i) {
            const Entry& e = _entries[i];
            if (Same(e.from, from) && Same(e.to, to)) return &e.result;
        }
        return nullptr;
    }

    // Replaces the oldest result once all places are taken.
    void Store(const Vector3& from, const Vector3& to, const Result& result) {
        _entries[_next] = Entry{from, to, result};
        _next = (_next + 1) % Size;
        if (_count < Size) ++_count;
    }

    void Clear() {
        _count = 0;
        _next = 0;
    }

    std::size_t Count() const { return _count; }

private:
    struct Entry {
        Vector3 from{0.0f};
        Vector3 to{0.0f};
        Result result{};
    };

    static bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

    std::array<Entry, Size> _entries{};
    std::size_t _count = 0;
    std::size_t _next = 0;
};

}  // namespace engine
