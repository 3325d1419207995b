#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/resources/shader.h"

namespace engine {

// Shaders by name. The default registry starts with the engine's own shaders; the application adds
// the content's shader folder to it at start-up.
class ShaderRegistry {
public:
    static ShaderRegistry& Default();

    // A second shader of the same name throws DuplicateKeyError.
    void Add(std::shared_ptr<const Shader> shader);
    std::shared_ptr<const Shader> AddSource(std::string_view text, std::string_view sourceName);
    // Every *.shader file below the folder; returns how many were added. A broken file throws
    // FormatError naming it and adds nothing of that folder.
    int LoadDirectory(const std::filesystem::path& folder);
    void AddBuiltins();

    std::shared_ptr<const Shader> Find(std::string_view name) const;  // null when absent
    std::size_t Count() const { return _shaders.size(); }

private:
    std::map<std::string, std::shared_ptr<const Shader>, std::less<>> _shaders;
};

}  // namespace engine
