#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

struct BuiltinShaderSource {
    std::string_view name;  // as a source name in error messages
    std::string_view text;
};

// The shaders the engine itself draws with: the UI, blits and plain unlit geometry.
std::span<const BuiltinShaderSource> BuiltinShaderSources();

// The render state and both stages of a blit pass up to the fragment's main: a full-target quad
// with its uv in v_UV, drawing into o_Color.
std::string_view BlitPassStages();

// Both stages of a pass that draws a mesh in its vertex colours tinted by "_Color" (declared in
// the shader's @common with u_Model and u_ViewProjection).
std::string_view VertexColorPassStages();

// The head of a shader drawn in the transparent queue from both sides without writing depth,
// blended by `blend` (such as "SrcAlpha One"), with u_Model, u_ViewProjection and "_Color" in its
// @common, up to its pass's stages.
std::string TransparentShaderHead(std::string_view name, std::string_view blend);

// Vertex-stage declarations for meshes moved by a bone palette: the inputs a_Bones and a_Weights,
// the palette u_Bones (RenderDevice::MaxBones matrices) and Skin(), the vertex's blended bone
// matrix (the identity where the weights sum to 0: an unskinned mesh).
std::string_view SkinningVertexDeclarations();

}  // namespace engine
