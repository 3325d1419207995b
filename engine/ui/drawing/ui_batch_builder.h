#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera_data.h"
#include "engine/ui/drawing/glyph_atlas.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/drawing/ui_batch.h"
#include "engine/ui/drawing/ui_geometry.h"

namespace engine {

class Canvas;
class Font;

// The UI half of drawing: turns a canvas's graphics into batches (see UiRenderer, the device half).
// Images resolve their sprites through the atlases (a missing one is white, logged once per name),
// raw images bring their own texture,
// labels are laid out and their glyphs rasterised, and what lies below a scroll view's viewport gets
// the viewport's pixel rectangle as its clip.
class UiBatchBuilder {
public:
    explicit UiBatchBuilder(const SpriteAtlasRegistry& atlases);
    ~UiBatchBuilder();

    void SetFontFile(const std::string& familyName, std::filesystem::path file);
    GlyphAtlas& GlyphsFor(const Font& font);

    // The camera a canvas is drawn with on a target of that size: pixel space for overlays (and for
    // camera canvases without a camera).
    static CameraData CameraFor(const Canvas& canvas, Vector2Int target);
    // Appends the canvas's batches, back to front.
    void Build(const Canvas& canvas, const CameraData& camera, Vector2Int target, std::vector<UiBatch>& out,
               UiDrawStats& stats);

private:
    struct Piece;
    void BuildImage(const Piece& piece, std::vector<UiBatch>& out);
    void BuildText(const Piece& piece, std::vector<UiBatch>& out, UiDrawStats& stats);
    UiBatch& BatchFor(std::vector<UiBatch>& out, const SpriteAtlas* atlas, GlyphAtlas* glyphs,
                      const std::shared_ptr<Texture>& texture, const std::string& material,
                      const std::optional<RectInt>& clip);
    void WarnOnce(const std::string& key, const std::string& line);

    const SpriteAtlasRegistry& _atlases;
    std::map<std::string, std::filesystem::path> _fontFiles;
    std::map<std::string, std::unique_ptr<GlyphAtlas>> _glyphs;  // by font file
    std::set<std::string> _warned;
    UiGeometry _scratch;
};

}  // namespace engine
