#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/drawing/ui_batch.h"
#include "engine/ui/drawing/ui_batch_builder.h"

namespace engine {

class Canvas;
class Font;
class Material;
class Mesh;
class RenderDevice;
class Texture;
class Texture2D;
class World;

// Draws canvases through a render device: images from the sprite atlases (simple, sliced, tiled, filled),
// raw images from their own textures (a camera's render target among them),
// labels from a FreeType glyph atlas, each graphic's colour with its canvas groups' alpha already in
// it, and whatever lies inside a scroll view's viewport clipped to it by the scissor. Consecutive
// graphics that share a material, texture and clip go into one mesh and one draw. A graphic's
// material names a shader ("UI/Default" when empty; an unknown one draws with it, logged once).
//
// A frame: device.BeginFrame(), any clears, DrawWorld(device, world) (or Draw per canvas), EndFrame.
// Drawing leaves the device with no scissor and the last canvas's camera.
class UiRenderer {
public:
    using Stats = UiDrawStats;

    explicit UiRenderer(const SpriteAtlasRegistry& atlases = SpriteAtlasRegistry::Default());
    ~UiRenderer();

    // Where the glyphs of a font family are rasterised from. The bundled font is known from the start;
    // a label whose family has no file is drawn with the bundled font (logged once).
    void SetFontFile(const std::string& familyName, std::filesystem::path file) {
        _builder.SetFontFile(familyName, std::move(file));
    }

    // The active root canvases of the world: camera and world canvases first, then overlays, each by
    // sorting order. Starts the stats afresh.
    void DrawWorld(RenderDevice& device, const World& world);
    // One canvas (and the canvases nested in it); adds to the stats.
    void Draw(RenderDevice& device, const Canvas& canvas);
    const Stats& LastStats() const { return _stats; }
    void ResetStats() { _stats = {}; }

    GlyphAtlas& GlyphsFor(const Font& font) { return _builder.GlyphsFor(font); }
    const std::shared_ptr<Texture2D>& WhiteTexture() const { return _white; }

private:
    std::shared_ptr<Material> MaterialFor(const std::string& name, const std::shared_ptr<Texture>& texture);

    UiBatchBuilder _builder;
    std::shared_ptr<Texture2D> _white;
    std::unordered_map<std::string, std::shared_ptr<Material>> _materials;
    std::vector<std::shared_ptr<Mesh>> _meshes;  // reused frame after frame
    std::size_t _meshesUsed = 0;
    std::uint64_t _meshFrame = ~0ull;
    std::vector<UiBatch> _batches;
    std::vector<std::string> _warned;
    Stats _stats;
};

}  // namespace engine
