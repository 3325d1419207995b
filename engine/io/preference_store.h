#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/ordered_map.h"

namespace engine {

// The key-value preference store: integer, float and text values in one small JSON file of the
// data folder, written (atomically) after every change so that nothing is lost on a crash.
// A key holds one kind of value; reading it as another kind gives the default.
class PreferenceStore {
public:
    static constexpr const char* FileName = "preferences.json";

    // Reads the file when present. A file that does not parse is kept beside as ".broken" (and
    // logged) and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const { return _values.ContainsKey(key); }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file; every change already does. A failed write is logged, and the values stay.
    void Save();

    const std::filesystem::path& File() const { return _file; }

private:
    using Value = std::variant<std::int64_t, double, std::string>;
    void Load();

    std::filesystem::path _file;
    OrderedMap<Value> _values;
};

}  // namespace engine
