#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/resources/shader.h"

namespace engine {

struct GlProgram {
    struct Uniform {
        int location = -1;
        unsigned type = 0;
        int propertyId = -1;
        int unit = -1;  // samplers: the texture unit it reads
        std::array<float, 16> defaults{};  // restored when neither the material nor a global sets it
    };

    unsigned program = 0;
    bool failed = false;  // did not compile or link; draws with it are skipped
    int model = -1;
    int view = -1;
    int projection = -1;
    int viewProjection = -1;
    int bones = -1;  // "u_Bones", the skinning palette
    std::vector<Uniform> uniforms;
};

// Linked programs by shader, pass and keyword variant. Needs the GL context current.
class GlProgramCache {
public:
    GlProgramCache() = default;
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;
    ~GlProgramCache() { Clear(); }

    const GlProgram& Get(const std::shared_ptr<const Shader>& shader, int pass, std::uint32_t keywordMask);
    void Clear();

private:
    struct Key {
        const Shader* shader;
        int pass;
        std::uint32_t mask;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.shader) ^ (std::size_t(k.pass) << 40) ^ (std::size_t(k.mask) << 8);
        }
    };
    struct Entry {
        std::shared_ptr<const Shader> shader;  // keeps the key's pointer from being reused
        GlProgram program;
    };

    static GlProgram Build(const Shader& shader, int pass, std::uint32_t keywordMask);

    std::unordered_map<Key, Entry, KeyHash> _programs;
};

}  // namespace engine
