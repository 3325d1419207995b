#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/errors.h"

namespace engine {

// A text-keyed map that iterates in insertion order; replacing a value keeps its position.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    bool ContainsKey(std::string_view key) const { return _index.find(key) != _index.end(); }

    const V* Find(std::string_view key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    V* Find(std::string_view key) {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    const V& At(std::string_view key) const {
        if (const auto* value = Find(key)) return *value;
        throw KeyNotFoundError("key not found: \"" + std::string(key) + "\"");
    }

    void Set(std::string key, V value) {
        if (auto* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(std::move(key), std::move(value));
    }
    void Add(std::string key, V value) {
        if (ContainsKey(key)) throw DuplicateKeyError("an entry with the key \"" + key + "\" already exists");
        Set(std::move(key), std::move(value));
    }
    bool Remove(std::string_view key) {
        const auto it = _index.find(key);
        if (it == _index.end()) return false;
        const auto position = it->second;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        _index.erase(it);
        for (auto& [k, i] : _index)
            if (i > position) --i;
        return true;
    }
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;
};

}  // namespace engine
