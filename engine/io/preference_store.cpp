/*
 * Keeps the preferences in memory and mirrors them to a JSON file. The constructor loads the file
 * once; getters then read the map alone, and each setter changes the map before rewriting the
 * whole file through Save. The kind of a value is carried by the variant in memory and by the form
 * of the number or text in JSON, so it survives a restart.
 */
#include "engine/io/preference_store.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/json/json.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    // On a first run there is no file, and the store simply starts empty.
    if (!Files::Exists(_file)) return;
    try {
        const auto node = Json::ParseNode(Files::ReadAllText(_file));
        for (const auto& [key, value] : *node) {
            if (value.IsInteger())
                _values.Set(key, value.AsInteger());
            else if (value.IsDouble())
                _values.Set(key, value.AsDouble());
            else if (value.IsString())
                _values.Set(key, std::string(value.AsString()));
            else
                Log::Warning("preference \"" + key + "\" of an unknown kind is ignored");
        }
    } catch (const std::exception& e) {
        // Whatever was taken in before the failure goes too, so the store is never half loaded.
        _values.Clear();
        auto broken = _file;
        broken += ".broken";
        Log::Error("preferences unreadable, kept as " + broken.filename().string() + ": " + e.what());
        try {
            // Move refuses an existing target, so an earlier broken copy has to go first; just the
            // latest is kept.
            Files::Delete(broken);
            Files::Move(_file, broken);
        } catch (const std::exception& moveError) {
            Log::Error(std::string("preferences could not be set aside: ") + moveError.what());
        }
    }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* value = _values.Find(key);
    if (value == nullptr || !std::holds_alternative<std::int64_t>(*value)) return defaultValue;
    const auto v = std::get<std::int64_t>(*value);
    // The file can hold 64-bit integers: 3000000000 does not fit an int and gives the default
    // instead of a wrapped number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = _values.Find(key);
    // An integer is not converted: a hand-edited 2 gives the default, while 2.0 is read.
    if (value == nullptr || !std::holds_alternative<double>(*value)) return defaultValue;
    return static_cast<float>(std::get<double>(*value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = _values.Find(key);
    if (value == nullptr || !std::holds_alternative<std::string>(*value)) return std::string(defaultValue);
    return std::get<std::string>(*value);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    _values.Set(std::string(key), static_cast<std::int64_t>(value));
    Save();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON holds no infinities or NaN; such a value would not come back.
    _values.Set(std::string(key), std::isfinite(value) ? static_cast<double>(value) : 0.0);
    Save();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    _values.Set(std::string(key), std::string(value));
    Save();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // An absent key changes nothing, so the file is not rewritten.
    if (_values.Remove(key)) Save();
}

void PreferenceStore::DeleteAll() {
    _values.Clear();
    Save();
}

void PreferenceStore::Save() {
    auto node = RawNode::Make();
    for (const auto& entry : _values) {
        const auto& key = entry.first;
        // The visitor sees the stored type itself, so a double holding 1 is written as 1.0 and
        // loads as a double again.
        std::visit([&node, &key](const auto& v) { node->Set(key, RawValue(v)); }, entry.second);
    }
    try {
        Files::WriteAllText(_file, Json::WritePretty(RawValue(node)));
    } catch (const std::exception& e) {
        // Setters therefore do not throw when the write fails.
        Log::Error(std::string("preferences not saved: ") + e.what());
    }
}

}  // namespace engine
