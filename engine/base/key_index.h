#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

// A hash index from text keys to positions in a container that keeps the keys itself. It holds
// no copy of any key: one flat array of slots, each a position with a piece of its key's hash, so
// that a miss rarely reads a key at all. The owner passes keyAt(position) -> std::string_view.
class KeyIndex {
public:
    KeyIndex() = default;
    KeyIndex(const KeyIndex& other) { *this = other; }
    KeyIndex(KeyIndex&&) noexcept = default;
    KeyIndex& operator=(const KeyIndex& other) {
        if (this == &other) return *this;
        _mask = other._mask;
        _count = other._count;
        _slots.reset();
        if (other._slots) {
            _slots = std::make_unique<std::uint64_t[]>(_mask + 1);
            std::copy(other._slots.get(), other._slots.get() + _mask + 1, _slots.get());
        }
        return *this;
    }
    KeyIndex& operator=(KeyIndex&&) noexcept = default;

    bool Active() const { return _slots != nullptr; }
    void Clear() {
        _slots.reset();
        _mask = 0;
        _count = 0;
    }

    // Position of the key, or -1.
    template <class KeyAt>
    std::ptrdiff_t Find(std::string_view key, KeyAt&& keyAt) const {
        const auto hash = Hash(key);
        const auto tag = hash & TagMask;
        for (std::size_t slot = hash & _mask;; slot = (slot + 1) & _mask) {
            const auto entry = _slots[slot];
            if (entry == 0) return -1;
            const auto position = static_cast<std::size_t>((entry & ~TagMask) - 1);
            if ((entry & TagMask) == tag && keyAt(position) == key) return static_cast<std::ptrdiff_t>(position);
        }
    }

    // The key's position when present; otherwise adds `position` under it and gives -1. One hash
    // for the lookup and the insertion both.
    template <class KeyAt>
    std::ptrdiff_t FindOrInsert(std::size_t position, std::string_view key, KeyAt&& keyAt) {
        if ((_count + 1) * 2 > _mask + 1) Rebuild(_count, keyAt, _count + 1);
        const auto hash = Hash(key);
        const auto tag = hash & TagMask;
        std::size_t slot = hash & _mask;
        for (;; slot = (slot + 1) & _mask) {
            const auto entry = _slots[slot];
            if (entry == 0) break;
            const auto found = static_cast<std::size_t>((entry & ~TagMask) - 1);
            if ((entry & TagMask) == tag && keyAt(found) == key) return static_cast<std::ptrdiff_t>(found);
        }
        _slots[slot] = tag | (static_cast<std::uint64_t>(position) + 1);
        ++_count;
        return -1;
    }

    // Indexes positions [0, count) afresh, with room for at least `room` keys before growing.
    template <class KeyAt>
    void Rebuild(std::size_t count, KeyAt&& keyAt, std::size_t room = 0) {
        std::size_t size = 16;
        while (size < 2 * std::max(count, room)) size *= 2;
        _slots = std::make_unique<std::uint64_t[]>(size);
        _mask = size - 1;
        _count = count;
        for (std::size_t i = 0; i < count; ++i) Place(Hash(keyAt(i)), i);
    }

private:
    static constexpr std::uint64_t TagMask = 0xFFFFFFFF00000000ull;

    static std::uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    void Place(std::uint64_t hash, std::size_t position) {
        std::size_t slot = hash & _mask;
        while (_slots[slot] != 0) slot = (slot + 1) & _mask;
        _slots[slot] = (hash & TagMask) | (static_cast<std::uint64_t>(position) + 1);
    }

    std::unique_ptr<std::uint64_t[]> _slots;
    std::size_t _mask = 0;
    std::size_t _count = 0;
};

}  // namespace engine
