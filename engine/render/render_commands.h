#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera_data.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/resources/shader_values.h"
#include "engine/render/resources/texture.h"

namespace engine {

// What the recording device keeps of each call. A null target is the screen.

struct SetRenderTargetCommand {
    std::shared_ptr<RenderTexture> target;
};

struct SetCameraCommand {
    CameraData camera;
};

struct ClearCommand {
    bool color = true;
    bool depth = true;
    Color value;
    std::shared_ptr<RenderTexture> target;
    std::optional<RectInt> area;  // the whole target when empty
};

struct SetScissorCommand {
    std::optional<RectInt> rect;
};

struct DrawCommand {
    std::shared_ptr<Mesh> mesh;
    std::uint64_t meshVersion = 0;  // the mesh may change after the draw; these say what was drawn
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    int subMesh = 0;
    std::uint64_t materialId = 0;
    std::shared_ptr<const Material> material;  // a copy as it was when drawn
    int pass = 0;
    std::uint32_t keywordMask = 0;
    Matrix4 model{1.0f};
    Matrix4 viewProjection{1.0f};
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    std::shared_ptr<RenderTexture> target;
    std::optional<RectInt> scissor;
    bool invertCulling = false;
    std::vector<Matrix4> bones;  // the palette of a skinned draw; empty otherwise

    // The shader keywords this draw was compiled with.
    std::vector<std::string> Keywords() const;
};

struct BlitCommand {
    std::shared_ptr<Texture> source;  // null: the screen
    std::shared_ptr<RenderTexture> destination;
    std::shared_ptr<const Material> material;  // null for a plain copy
    int pass = 0;
    std::uint32_t keywordMask = 0;
};

struct SetGlobalCommand {
    int id = 0;
    ShaderValue value;
};

struct SetGlobalKeywordCommand {
    std::string keyword;
    bool enabled = false;
};

struct SetInvertCullingCommand {
    bool invert = false;
};

struct DiscardContentsCommand {
    std::shared_ptr<RenderTexture> texture;
};

struct ReadPixelsCommand {
    std::shared_ptr<RenderTexture> target;
};

using RenderCommand = std::variant<SetRenderTargetCommand, SetCameraCommand, ClearCommand, SetScissorCommand,
                                   DrawCommand, BlitCommand, SetGlobalCommand, SetGlobalKeywordCommand,
                                   ReadPixelsCommand, SetInvertCullingCommand, DiscardContentsCommand>;

}  // namespace engine
