#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/render/camera_data.h"
#include "engine/render/render_texture_pool.h"
#include "engine/render/resources/material.h"
#include "engine/render/resources/mesh.h"
#include "engine/render/png/image.h"
#include "engine/render/resources/shader_values.h"
#include "engine/render/resources/texture.h"

namespace engine {

// Where everything is drawn. A frame is BeginFrame, then targets, cameras, clears, scissors, draws
// and blits, then EndFrame (which presents). Each frame starts on the screen with no scissor and an
// identity camera. Calls are checked the same way on every backend: drawing outside a frame throws
// InvalidOperationError, null arguments ArgumentNullError, a sub-mesh or pass that does not exist
// ArgumentOutOfRangeError. Global values and keywords may be set at any time and stay set.
class RenderDevice {
public:
    virtual ~RenderDevice();

    // The device the scene's components publish global values to outside a render (fog distances,
    // quality keywords): the one the frame driver draws with. Null when none is installed.
    static RenderDevice* Main();
    // A device clears itself from here when destroyed.
    static void SetMain(RenderDevice* device);

    virtual std::string_view BackendName() const = 0;
    virtual Vector2Int ScreenSize() const = 0;
    virtual void SetVSync(bool enabled) = 0;
    virtual bool VSync() const = 0;
    // Whether ReadPixels returns pixels; the recording device has none.
    virtual bool CanReadPixels() const = 0;

    // Raised with the new screen size when the window's drawable size changes.
    Event<Vector2Int> Resized;

    void BeginFrame();
    void EndFrame();
    bool InFrame() const { return _inFrame; }
    std::uint64_t FrameCount() const { return _frameCount; }  // frames ended

    void SetRenderTarget(std::shared_ptr<RenderTexture> target);  // null: the screen
    const std::shared_ptr<RenderTexture>& RenderTarget() const { return _target; }
    Vector2Int TargetSize() const;
    void SetCamera(const CameraData& camera);
    const CameraData& Camera() const { return _camera; }
    // Clears the whole target, whatever the scissor.
    void Clear(bool color, bool depth, Color value);
    // Clears only that pixel rectangle of the target (a camera drawing on part of the screen).
    void ClearRect(const RectInt& area, bool color, bool depth, Color value);
    // In pixels of the current target from its bottom left; nullopt turns clipping off.
    void SetScissor(std::optional<RectInt> rect);
    const std::optional<RectInt>& Scissor() const { return _scissor; }

    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model, const std::shared_ptr<Material>& material,
                  int subMesh = 0, int pass = 0);
    // A skinned mesh moved by its bone palette (world matrix × bind pose per bone, at most MaxBones):
    // model is applied after the palette, usually the identity. A palette shorter than the bones the
    // weights name throws ArgumentOutOfRangeError; so does an unskinned mesh.
    static constexpr std::size_t MaxBones = 32;
    void DrawSkinnedMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                         const std::shared_ptr<Material>& material, std::span<const Matrix4> bones, int subMesh = 0,
                         int pass = 0);
    // Copies source over the whole destination (null: the screen), through the material's pass
    // when given, with the source bound as "_MainTex". Leaves the current target, camera and
    // scissor as they were.
    void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination);
    void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
              const std::shared_ptr<Material>& material, int pass = 0);

    // Front faces are wound clockwise as the camera sees them (the winding of the world's meshes).
    // Inverted, counter-clockwise faces are front: what a mirrored view matrix needs. Reset to normal
    // at each BeginFrame.
    void SetInvertCulling(bool invert);
    bool InvertCulling() const { return _invertCulling; }
    // Tells the device that the texture's contents are no longer needed (they may be lost).
    void DiscardContents(const std::shared_ptr<RenderTexture>& texture);
    // Copies the screen as drawn so far this frame over the whole destination (scaled, with the
    // destination's filter). Leaves the current target, camera and scissor as they were.
    void CopyScreen(const std::shared_ptr<RenderTexture>& destination);

    // Render textures borrowed for a part of a frame. Released ones are handed out again to a request
    // of the same shape; those unused for a while are dropped at the end of a frame.
    RenderTexturePool& Temporaries() { return _temporaries; }
    std::shared_ptr<RenderTexture> GetTemporary(int width, int height, bool depth = true,
                                                FilterMode filter = FilterMode::Bilinear) {
        return _temporaries.Get(width, height, depth, filter);
    }
    void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) { _temporaries.Release(texture); }

    // The current target as drawn so far this frame, rows from the top; nullopt when the backend
    // cannot read back.
    std::optional<RasterImage> ReadPixels();

    void SetGlobalFloat(int id, float value);
    void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(Shader::PropertyToID(name), value); }
    void SetGlobalColor(int id, Color value);
    void SetGlobalColor(std::string_view name, Color value) { SetGlobalColor(Shader::PropertyToID(name), value); }
    void SetGlobalVector(int id, Vector4 value);
    void SetGlobalVector(std::string_view name, Vector4 value) { SetGlobalVector(Shader::PropertyToID(name), value); }
    void SetGlobalMatrix(int id, const Matrix4& value);
    void SetGlobalMatrix(std::string_view name, const Matrix4& value) {
        SetGlobalMatrix(Shader::PropertyToID(name), value);
    }
    void SetGlobalTexture(int id, std::shared_ptr<Texture> texture);
    void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetGlobalTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void EnableGlobalKeyword(std::string_view keyword);
    void DisableGlobalKeyword(std::string_view keyword);
    bool IsGlobalKeywordEnabled(std::string_view keyword) const { return _globalKeywords.IsEnabled(keyword); }

    const ShaderValues& GlobalValues() const { return _globals; }
    const KeywordSet& GlobalKeywords() const { return _globalKeywords; }
    std::optional<float> GetGlobalFloat(int id) const { return _globals.TryGetFloat(id); }
    std::optional<Vector4> GetGlobalVector(int id) const { return _globals.TryGetVector(id); }
    std::optional<Color> GetGlobalColor(int id) const;
    std::optional<Matrix4> GetGlobalMatrix(int id) const { return _globals.TryGetMatrix(id); }
    std::shared_ptr<Texture> GetGlobalTexture(int id) const { return _globals.GetTexture(id); }

protected:
    // Called after the shared checks, with the state above already updated.
    virtual void OnBeginFrame() = 0;
    virtual void OnEndFrame() = 0;
    virtual void OnSetRenderTarget() = 0;
    virtual void OnSetCamera() = 0;
    // area: nullopt for the whole target.
    virtual void OnClear(bool color, bool depth, Color value, const std::optional<RectInt>& area) = 0;
    virtual void OnSetScissor() = 0;
    // bones: empty for an unskinned draw.
    virtual void OnDrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model,
                            const std::shared_ptr<Material>& material, int subMesh, int pass,
                            std::span<const Matrix4> bones) = 0;
    virtual void OnBlit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                        const std::shared_ptr<Material>& material, int pass) = 0;
    virtual std::optional<RasterImage> OnReadPixels() = 0;
    virtual void OnSetInvertCulling() = 0;
    virtual void OnDiscardContents(const std::shared_ptr<RenderTexture>& texture) = 0;
    virtual void OnSetGlobal(int id, const ShaderValue& value) = 0;
    virtual void OnSetGlobalKeyword(std::string_view keyword, bool enabled) = 0;
    virtual void OnCopyScreen(const std::shared_ptr<RenderTexture>& destination) = 0;

    // The blit shader when a blit has no material of its own.
    const std::shared_ptr<Material>& PlainBlitMaterial();

private:
    void RequireFrame(const char* what) const;
    void CheckDraw(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, int subMesh,
                   int pass) const;

    bool _inFrame = false;
    std::uint64_t _frameCount = 0;
    std::shared_ptr<RenderTexture> _target;
    CameraData _camera;
    std::optional<RectInt> _scissor;
    bool _invertCulling = false;
    RenderTexturePool _temporaries;
    ShaderValues _globals;
    KeywordSet _globalKeywords;
    std::shared_ptr<Material> _plainBlit;
};

}  // namespace engine
