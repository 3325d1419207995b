/*
 * Records device calls as command values instead of drawing them, so that a frame can be examined
 * afterwards. The hooks append to _current in call order, and OnEndFrame turns that list into
 * _last. Commands hold the state as it was at the call, with materials copied through Snapshot,
 * while meshes and textures are kept by pointer.
 */
#include "engine/render/null_render_device.h"

#include "engine/base/errors.h"

namespace engine {

// Bit i of the mask stands for the shader's keyword i: with keywords A, B, C and mask 5 (binary
// 101) the result is A and C. Without a material there is no shader to name them, so the list is
// empty.
std::vector<std::string> DrawCommand::Keywords() const {
    std::vector<std::string> names;
    if (!material)
        return names;
    const auto& keywords = material->GetShader()->Keywords();
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if (keywordMask & (1u << i))
            names.push_back(keywords[i]);
    return names;
}

NullRenderDevice::NullRenderDevice(Vector2Int screenSize) : _screenSize(screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0)
        throw ArgumentOutOfRangeError("Screen size must be positive");
}

void NullRenderDevice::SetScreenSize(Vector2Int size) {
    if (size.x <= 0 || size.y <= 0)
        throw ArgumentOutOfRangeError("Screen size must be positive");
    // Setting the same size again raises no event.
    if (size == _screenSize)
        return;
    // Stored before the event, so Resized handlers run with the new size already in place.
    _screenSize = size;
    Resized.Raise(size);
}

void NullRenderDevice::OnEndFrame() {
    _last = std::move(_current);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly. The reserve
    // expects the next frame to be about as long as this one.
    _current.clear();
    _current.reserve(_last.size());
    // The cache lasts one frame; copies that recorded commands refer to live on through their
    // shared pointers.
    _snapshots.clear();
}

void NullRenderDevice::OnSetRenderTarget() { _current.emplace_back(SetRenderTargetCommand{RenderTarget()}); }

void NullRenderDevice::OnSetCamera() { _current.emplace_back(SetCameraCommand{Camera()}); }

void NullRenderDevice::OnClear(bool color, bool depth, Color value, const std::optional<RectInt>& area) {
    _current.emplace_back(ClearCommand{color, depth, value, RenderTarget(), area});
}

void NullRenderDevice::OnSetScissor() { _current.emplace_back(SetScissorCommand{Scissor()}); }

// Freezes a material as it is now, since the caller may change it after the draw. Draws in one
// frame share a copy while Version() stays the same: ten draws, a version change and ten more make
// two copies. The earlier draws keep the first.
std::shared_ptr<const Material> NullRenderDevice::Snapshot(const Material& material) {
    auto& cached = _snapshots[material.Id()];
    if (!cached.copy || cached.version != material.Version()) {
        cached.copy = std::make_shared<const Material>(material);
        cached.version = material.Version();
    }
    return cached.copy;
}

void NullRenderDevice::OnDrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                                  const std::shared_ptr<Material>& material, int subMesh, int pass,
                                  std::span<const Matrix4> bones) {
    DrawCommand draw;
    draw.mesh = mesh;
    // The mesh itself is not copied, so its version and counts are noted now; comparing versions
    // later shows whether it has changed since the draw.
    draw.meshVersion = mesh->Version();
    draw.vertexCount = mesh->VertexCount();
    draw.indexCount = mesh->Indices(subMesh).size();
    draw.subMesh = subMesh;
    draw.materialId = material->Id();
    draw.material = Snapshot(*material);
    draw.pass = pass;
    // Resolved at once, because global keywords may be switched before the commands are read.
    draw.keywordMask = material->KeywordMask(GlobalKeywords());
    draw.model = model;
    draw.viewProjection = Camera().ViewProjection();
    draw.view = Camera().view;
    draw.projection = Camera().projection;
    draw.invertCulling = InvertCulling();
    draw.target = RenderTarget();
    draw.scissor = Scissor();
    // The span only views the caller's matrices, so the command takes its own copy.
    draw.bones.assign(bones.begin(), bones.end());
    _current.emplace_back(std::move(draw));
}

void NullRenderDevice::OnBlit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                              const std::shared_ptr<Material>& material, int pass) {
    // A blit with the built-in material is recorded with a null one, which lets a reader tell a
    // plain copy from a blit through a chosen material.
    const bool plain = material == PlainBlitMaterial();
    _current.emplace_back(BlitCommand{source, destination, plain ? nullptr : Snapshot(*material), pass,
                                      material->KeywordMask(GlobalKeywords())});
}

std::optional<RasterImage> NullRenderDevice::OnReadPixels() {
    // The read is logged like any other call, but the caller gets no image.
    _current.emplace_back(ReadPixelsCommand{RenderTarget()});
    return std::nullopt;
}

void NullRenderDevice::OnSetInvertCulling() { _current.emplace_back(SetInvertCullingCommand{InvertCulling()}); }

void NullRenderDevice::OnDiscardContents(const std::shared_ptr<RenderTexture>& texture) {
    _current.emplace_back(DiscardContentsCommand{texture});
}

void NullRenderDevice::OnSetGlobal(int id, const ShaderValue& value) {
    _current.emplace_back(SetGlobalCommand{id, value});
}

void NullRenderDevice::OnSetGlobalKeyword(std::string_view keyword, bool enabled) {
    // The view may not outlive the call, hence the owned string.
    _current.emplace_back(SetGlobalKeywordCommand{std::string(keyword), enabled});
}

void NullRenderDevice::OnCopyScreen(const std::shared_ptr<RenderTexture>& destination) {
    // The null source marks the screen as what is copied; as with a plain blit, the material is
    // null.
    _current.emplace_back(BlitCommand{nullptr, destination, nullptr, 0, 0});
}

}  // namespace engine
