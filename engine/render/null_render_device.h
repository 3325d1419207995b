#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/render_commands.h"
#include "engine/render/render_device.h"

namespace engine {

// Draws nothing and remembers everything: the commands of the frame being built and of the last
// frame ended, so that headless runs work and tests can see what was drawn.
class NullRenderDevice : public RenderDevice {
public:
    explicit NullRenderDevice(Vector2Int screenSize = {1280, 720});

    std::string_view BackendName() const override { return "null"; }
    Vector2Int ScreenSize() const override { return _screenSize; }
    void SetVSync(bool enabled) override { _vsync = enabled; }
    bool VSync() const override { return _vsync; }
    bool CanReadPixels() const override { return false; }

    // As a window resize would; raises Resized when the size changes.
    void SetScreenSize(Vector2Int size);

    // Global values set between frames belong to the next frame's list.
    const std::vector<RenderCommand>& CurrentCommands() const { return _current; }
    const std::vector<RenderCommand>& LastFrame() const { return _last; }

    // The commands of one kind in the last frame, in order.
    template <class T>
    std::vector<const T*> LastFrameOf() const {
        std::vector<const T*> found;
        for (const auto& command : _last)
            if (const auto* c = std::get_if<T>(&command))
                found.push_back(c);
        return found;
    }

protected:
    void OnBeginFrame() override {}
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
    void OnSetInvertCulling() override;
    void OnDiscardContents(const std::shared_ptr<RenderTexture>& texture) override;
    void OnSetGlobal(int id, const ShaderValue& value) override;
    void OnSetGlobalKeyword(std::string_view keyword, bool enabled) override;
    // Recorded as a plain blit from a null source.
    void OnCopyScreen(const std::shared_ptr<RenderTexture>& destination) override;

private:
    // One copy per material version and frame: a UI frame draws the same few materials many times.
    std::shared_ptr<const Material> Snapshot(const Material& material);

    struct CachedSnapshot {
        std::uint64_t version = 0;
        std::shared_ptr<const Material> copy;
    };

    Vector2Int _screenSize;
    bool _vsync = true;
    std::vector<RenderCommand> _current;
    std::vector<RenderCommand> _last;
    std::unordered_map<std::uint64_t, CachedSnapshot> _snapshots;
};

}  // namespace engine
