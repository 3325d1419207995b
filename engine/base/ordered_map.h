/*
 * Keeps the entries in one vector, which fixes the iteration order, and finds them by scanning or
 * through a KeyIndex that holds only positions. Lookups go through IndexOf, except that Set on an
 * indexed map searches and inserts in one step. The index must agree with the vector after each
 * change, so code that shifts entries rebuilds or clears it. Pointers from Find last only until an
 * insertion or removal moves the entries.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/key_index.h"

namespace engine {

// A text-keyed map that iterates in insertion order; replacing a value keeps its position.
// Small maps are searched linearly; larger ones (content tables) keep a hash index of positions.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    bool ContainsKey(std::string_view key) const { return IndexOf(key) >= 0; }

    const V* Find(std::string_view key) const {
        const auto index = IndexOf(key);
        return index < 0 ? nullptr : &_entries[static_cast<std::size_t>(index)].second;
    }
    V* Find(std::string_view key) {
        const auto index = IndexOf(key);
        return index < 0 ? nullptr : &_entries[static_cast<std::size_t>(index)].second;
    }
    const V& At(std::string_view key) const {
        if (const auto* value = Find(key)) return *value;
        throw KeyNotFoundError("key not found: \"" + std::string(key) + "\"");
    }

    void Set(std::string key, V value) {
        if (_index.Active()) {
            // One hash for the lookup and the insertion.
            const auto existing = _index.FindOrInsert(_entries.size(), key, KeyAt());
            if (existing >= 0) {
                _entries[static_cast<std::size_t>(existing)].second = std::move(value);
                return;
            }
            // The index already holds the new position. If the append throws, it is rebuilt from
            // the entries that exist, or a later lookup could read past the end.
            try {
                _entries.emplace_back(std::move(key), std::move(value));
            } catch (...) {
                _index.Rebuild(_entries.size(), KeyAt());
                throw;
            }
            return;
        }
        if (auto* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        _entries.emplace_back(std::move(key), std::move(value));
        // The 13th entry switches the map from scanning to the index, which starts with 32 slots.
        if (_entries.size() > IndexThreshold) _index.Rebuild(_entries.size(), KeyAt());
    }
    void Add(std::string key, V value) {
        if (ContainsKey(key)) throw DuplicateKeyError("an entry with the key \"" + key + "\" already exists");
        Set(std::move(key), std::move(value));
    }
    bool Remove(std::string_view key) {
        const auto index = IndexOf(key);
        if (index < 0) return false;
        _entries.erase(_entries.begin() + index);
        // Erasing shifts every later entry down by one, so the stored positions no longer fit.
        // Removal therefore takes time linear in the map's size.
        if (_entries.size() > IndexThreshold)
            _index.Rebuild(_entries.size(), KeyAt());
        else
            _index.Clear();
        return true;
    }
    void Clear() {
        _entries.clear();
        _index.Clear();
    }
    // Room for count entries (a table knows its section's size before it fills).
    void Reserve(std::size_t count) {
        _entries.reserve(count);
        // This indexes even a small map: Reserve(100) on an empty one allocates 256 slots, so
        // filling it needs no rebuild. A Remove that leaves 12 entries or fewer drops the index
        // again.
        if (count > IndexThreshold && !_index.Active()) _index.Rebuild(_entries.size(), KeyAt(), count);
    }

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

private:
    static constexpr std::size_t IndexThreshold = 12;

    // Made afresh for each call because it captures this; a stored one would still point at the
    // old object after the map is copied or moved.
    auto KeyAt() const {
        return [this](std::size_t i) { return std::string_view(_entries[i].first); };
    }
    std::ptrdiff_t IndexOf(std::string_view key) const {
        if (_index.Active()) return _index.Find(key, KeyAt());
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    std::vector<Entry> _entries;
    KeyIndex _index;
};

}  // namespace engine
