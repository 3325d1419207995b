#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Texture2D;  // declared only, so that UI code may include this header

// A glyph rasterised into the atlas: its pixel rectangle there and where it sits against the pen.
struct GlyphBitmap {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, y from its top row; 0 wide: nothing to draw
    int left = 0;                             // pixels from the pen to the bitmap's left edge
    int top = 0;                              // pixels from the baseline up to the bitmap's top edge
};

// Glyphs of one font file rasterised with FreeType on the CPU (so headless runs and the recording
// device see the same texture), packed into rows of a white texture whose alpha is the coverage.
// The texture grows taller when full; coordinates in texels stay valid, texture coordinates do not, so
// callers request all the glyphs of a frame first, then Commit, then build their geometry.
class GlyphAtlas {
public:
    static constexpr int Width = 1024;
    static constexpr int MaxHeight = 4096;
    static constexpr int MaxPixelSize = 256;

    // std::runtime_error naming the file when FreeType cannot read it.
    explicit GlyphAtlas(const std::filesystem::path& fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Rasterises on first request. Bold is emboldened and italic slanted from the regular outlines.
    // Null when the atlas is full.
    const GlyphBitmap* Get(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false);
    // Pushes newly rasterised glyphs into the texture (one upload a frame at most).
    void Commit();

    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    int Height() const { return _height; }
    std::size_t GlyphCount() const { return _glyphs.size(); }
    // The bottom-left-origin texture coordinates of a bitmap's lower-left and upper-right corners.
    Vector2 UvMin(const GlyphBitmap& glyph) const;
    Vector2 UvMax(const GlyphBitmap& glyph) const;

private:
    bool Place(int width, int height, int& x, int& y);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _height;
    std::vector<std::uint8_t> _pixels;  // RGBA rows from the top
    std::shared_ptr<Texture2D> _texture;
    bool _dirty = false;
    bool _full = false;
    int _rowX = 0, _rowY = 0, _rowHeight = 0;
    std::unordered_map<std::uint64_t, GlyphBitmap> _glyphs;
};

}  // namespace engine
