/*
 * Stores shader values sorted by property id and enabled keywords sorted by name, so both are
 * found by binary search. Additions go in at the position the search returns, which keeps the
 * order that later searches depend on.
 */
#include "engine/render/resources/shader_values.h"

#include <algorithm>

namespace engine {

namespace {

// Gives the first entry whose id is not below the one sought, or the end: among 2, 5 and 9, both 6
// and 9 lead to 9. Callers must therefore compare the id themselves.
template <class Entries>
auto LowerBound(Entries& entries, int id) {
    return std::lower_bound(entries.begin(), entries.end(), id, [](const auto& e, int key) { return e.first < key; });
}

}  // namespace

// An existing value is replaced even when the new one has another type.
void ShaderValues::Set(int id, ShaderValue value) {
    auto it = LowerBound(_entries, id);
    if (it != _entries.end() && it->first == id)
        it->second = std::move(value);
    else
        _entries.emplace(it, id, std::move(value));
}

bool ShaderValues::Remove(int id) {
    auto it = LowerBound(_entries, id);
    if (it == _entries.end() || it->first != id)
        return false;
    _entries.erase(it);
    return true;
}

// The result points at the stored value, so don't keep it across a Set or Remove.
const ShaderValue* ShaderValues::Find(int id) const {
    auto it = LowerBound(_entries, id);
    return it != _entries.end() && it->first == id ? &it->second : nullptr;
}

// The stored type must match exactly: an id that holds a vector gives nullopt here, just like an
// absent id.
std::optional<float> ShaderValues::TryGetFloat(int id) const {
    const auto* v = Find(id);
    if (const auto* f = v ? std::get_if<float>(v) : nullptr)
        return *f;
    return std::nullopt;
}

std::optional<Vector4> ShaderValues::TryGetVector(int id) const {
    const auto* v = Find(id);
    if (const auto* f = v ? std::get_if<Vector4>(v) : nullptr)
        return *f;
    return std::nullopt;
}

std::optional<Matrix4> ShaderValues::TryGetMatrix(int id) const {
    const auto* v = Find(id);
    if (const auto* f = v ? std::get_if<Matrix4>(v) : nullptr)
        return *f;
    return std::nullopt;
}

std::shared_ptr<Texture> ShaderValues::GetTexture(int id) const {
    const auto* v = Find(id);
    if (const auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr)
        return *t;
    return nullptr;
}

// Enabling is not counted: after two calls, one Disable turns the keyword off. The result tells
// whether the set changed.
bool KeywordSet::Enable(std::string_view keyword) {
    auto it = std::lower_bound(_names.begin(), _names.end(), keyword);
    if (it != _names.end() && *it == keyword)
        return false;
    _names.emplace(it, keyword);
    return true;
}

bool KeywordSet::Disable(std::string_view keyword) {
    auto it = std::lower_bound(_names.begin(), _names.end(), keyword);
    if (it == _names.end() || *it != keyword)
        return false;
    _names.erase(it);
    return true;
}

bool KeywordSet::IsEnabled(std::string_view keyword) const {
    return std::binary_search(_names.begin(), _names.end(), keyword);
}

}  // namespace engine
