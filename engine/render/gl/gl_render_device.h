#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_program_cache.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/render_device.h"
#include "engine/render/render_device_factory.h"

namespace engine {

// OpenGL 3.3 core on an SDL window. Textures, meshes and shader variants are uploaded on first use
// and again when their version moves on; the GPU copies of resources that no longer exist are
// freed at the end of each frame.
class GlRenderDevice : public RenderDevice {
public:
    // Throws InvalidOperationError when the window or context cannot be made.
    static std::unique_ptr<GlRenderDevice> Create(const WindowSettings& settings);
    explicit GlRenderDevice(std::unique_ptr<SdlWindow> window, bool vsync);
    ~GlRenderDevice() override;

    std::string_view BackendName() const override { return "opengl"; }
    Vector2Int ScreenSize() const override { return _screenSize; }
    void SetVSync(bool enabled) override;
    bool VSync() const override { return _vsync; }
    bool CanReadPixels() const override { return true; }

    SdlWindow& Window() { return *_window; }
    // Whether the shader's pass compiles and links for that keyword variant (built now if needed).
    bool Compiles(const std::shared_ptr<const Shader>& shader, int pass, std::uint32_t keywordMask) {
        return !_programs.Get(shader, pass, keywordMask).failed;
    }

protected:
    void OnBeginFrame() override;
    void OnEndFrame() override;
    void OnSetRenderTarget() override;
    void OnSetCamera() override;
    void OnClear(bool color, bool depth, Color value, const std::optional<RectInt>& area) override;
    void OnSetScissor() override;
    void OnDrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& model, const std::shared_ptr<Material>& material,
                    int subMesh, int pass, std::span<const Matrix4> bones) override;
    void OnBlit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                const std::shared_ptr<Material>& material, int pass) override;
    std::optional<RasterImage> OnReadPixels() override;
    void OnSetInvertCulling() override {}
    // Nothing to do: GL 3.3 has no cheap way to drop a framebuffer's contents.
    void OnDiscardContents(const std::shared_ptr<RenderTexture>&) override {}
    void OnSetGlobal(int, const ShaderValue&) override {}
    void OnSetGlobalKeyword(std::string_view, bool) override {}
    void OnCopyScreen(const std::shared_ptr<RenderTexture>& destination) override;

private:
    struct GlTexture {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        unsigned texture = 0;
        unsigned framebuffer = 0;
        unsigned depth = 0;
    };
    struct GlMesh {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        std::size_t vertexBytes = 0;
        std::size_t indexBytes = 0;
        std::vector<std::pair<std::size_t, std::size_t>> subMeshes;  // first index, count
        bool hasNormals = false, hasUVs = false, hasColors = false, hasSkin = false;
    };

    GlTexture& Upload(const std::shared_ptr<Texture>& texture);
    GlMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    void BindTarget(const std::shared_ptr<RenderTexture>& target);
    void ApplyViewport();
    void ApplyScissor();
    void ApplyPassState(const PassState& state);
    void Draw(GlMesh& mesh, int subMesh, const Material& material, int pass, const Matrix4& model,
              const CameraData& camera, const ShaderValues* overrides, std::span<const Matrix4> bones = {});
    void BindValue(const GlProgram::Uniform& uniform, const ShaderValue* value);
    void FreeUnused();
    void ReportErrors();

    std::unique_ptr<SdlWindow> _window;
    bool _vsync = true;
    Vector2Int _screenSize{0, 0};
    GlProgramCache _programs;
    std::unordered_map<std::uint64_t, GlTexture> _textures;
    std::unordered_map<std::uint64_t, GlMesh> _meshes;
    std::shared_ptr<Texture2D> _white;
    std::shared_ptr<Mesh> _fullScreenQuad;
    bool _reportedError = false;
};

}  // namespace engine
