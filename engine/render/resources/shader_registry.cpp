/*
 * Keeps parsed shaders in a map by name. Text from the built-in lists or from .shader files goes
 * through Shader::Parse and ends in Add, which refuses a name already taken; entries are not
 * replaced or removed. Find shares the stored shader with the caller. The map has no lock of its
 * own, so adding must not overlap with other use.
 */
#include "engine/render/resources/shader_registry.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/errors.h"
#include "engine/render/shaders/builtin_shaders.h"
#include "engine/render/shaders/effect_shaders.h"
#include "engine/render/shaders/world_shaders.h"

namespace engine {

ShaderRegistry& ShaderRegistry::Default() {
    // The lambda runs once, on the first call, so the built-in names are taken before a caller can
    // add its own.
    static ShaderRegistry registry = [] {
        ShaderRegistry r;
        r.AddBuiltins();
        return r;
    }();
    return registry;
}

void ShaderRegistry::Add(std::shared_ptr<const Shader> shader) {
    if (!shader)
        throw ArgumentNullError("shader");
    // The pointer is copied, not moved, because the error below still reads the shader.
    const auto [it, added] = _shaders.try_emplace(shader->Name(), shader);
    if (!added)
        throw DuplicateKeyError("Shader " + shader->Name() + " from " + shader->SourceName() +
                                " is already defined by " + it->second->SourceName());
}

std::shared_ptr<const Shader> ShaderRegistry::AddSource(std::string_view text, std::string_view sourceName) {
    auto shader = Shader::Parse(text, sourceName);
    Add(shader);
    return shader;
}

int ShaderRegistry::LoadDirectory(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".shader")
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the load order, and which error is
    // met first, repeatable.
    std::sort(files.begin(), files.end());

    // Parsed in full before any is added, so a broken folder leaves the registry as it was.
    std::vector<std::shared_ptr<const Shader>> parsed;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw KeyNotFoundError("Cannot open shader file " + file.string());
        // The extra parentheses keep this from being read as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        parsed.push_back(Shader::Parse(text, file.string()));
    }
    // Every name is checked before the first Add, which would otherwise throw with some shaders
    // already in. For names A, B, A, the third meets the first and nothing is added.
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        if (_shaders.contains(parsed[i]->Name()))
            throw DuplicateKeyError("Shader " + parsed[i]->Name() + " from " + parsed[i]->SourceName() +
                                    " is already defined");
        for (std::size_t j = 0; j < i; ++j)
            if (parsed[j]->Name() == parsed[i]->Name())
                throw DuplicateKeyError("Shader " + parsed[i]->Name() + " is defined twice in " + folder.string());
    }
    for (auto& shader : parsed)
        Add(std::move(shader));
    // Moving the pointers out left the vector's size unchanged, so the count still holds.
    return static_cast<int>(parsed.size());
}

// Works once per registry: Default has already called it on its own, and a repeat there would
// throw at the first built-in name.
void ShaderRegistry::AddBuiltins() {
    for (const auto& source : BuiltinShaderSources())
        AddSource(source.text, source.name);
    for (const auto& source : WorldShaderSources())
        AddSource(source.text, source.name);
    for (const auto& source : EffectShaderSources())
        AddSource(source.text, source.name);
}

std::shared_ptr<const Shader> ShaderRegistry::Find(std::string_view name) const {
    const auto it = _shaders.find(name);
    return it == _shaders.end() ? nullptr : it->second;
}

}  // namespace engine
