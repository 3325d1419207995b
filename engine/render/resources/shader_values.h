#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/resources/texture.h"

namespace engine {

// Colours and vectors share one kind: both are a vec4 to the shader.
using ShaderValue = std::variant<float, Vector4, Matrix4, std::shared_ptr<Texture>>;

inline Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }
inline Color ToColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

// Property values by property id, kept sorted: a handful per material, copied whole for snapshots.
class ShaderValues {
public:
    void Set(int id, ShaderValue value);
    bool Remove(int id);
    const ShaderValue* Find(int id) const;

    std::optional<float> TryGetFloat(int id) const;
    std::optional<Vector4> TryGetVector(int id) const;
    std::optional<Matrix4> TryGetMatrix(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;  // null when unset

    const std::vector<std::pair<int, ShaderValue>>& Entries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }

private:
    std::vector<std::pair<int, ShaderValue>> _entries;
};

// Enabled keyword names, sorted.
class KeywordSet {
public:
    // Each returns whether the set changed.
    bool Enable(std::string_view keyword);
    bool Disable(std::string_view keyword);
    bool IsEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Names() const { return _names; }

private:
    std::vector<std::string> _names;
};

}  // namespace engine
