/*
 * Turns characters into pixels in one shared texture, on demand. Get looks a glyph up by its
 * packed key and, on a miss, lets FreeType render it, has Place reserve a rectangle and copies the
 * coverage into the CPU-side pixels. Those changes only set a dirty flag; Commit carries them to
 * the texture. The UV methods divide by the current height, so their results hold only until the
 * atlas next grows.
 */
#include "engine/ui/drawing/glyph_atlas.h"

#include <algorithm>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/base/log.h"
#include "engine/render/resources/texture.h"

namespace engine {

namespace {

constexpr int Padding = 1;  // keeps bilinear sampling from bleeding into the neighbour
constexpr int InitialHeight = 256;

// Packs the request into one number: italic in bit 0, bold in bit 1, the size from bit 2, the code
// point from bit 12. Sizes up to 256 end at bit 10, so the fields cannot overlap. Bold 'A' (65) at
// 16 pixels gives 266240 + 64 + 2 = 266306.
std::uint64_t Key(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    return (static_cast<std::uint64_t>(codePoint) << 12) | (static_cast<std::uint64_t>(pixelSize) << 2) |
           (bold ? 2u : 0u) | (italic ? 1u : 0u);
}

}  // namespace

struct GlyphAtlas::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face goes first because it belongs to the library. The null checks matter when the
    // constructor throws halfway, since this still runs and frees whatever was opened.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphAtlas::GlyphAtlas(const std::filesystem::path& fontFile)
    : _impl(std::make_unique<Impl>()),
      _height(InitialHeight),
      _pixels(static_cast<std::size_t>(Width) * InitialHeight * 4, 0) {
    if (FT_Init_FreeType(&_impl->library) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(_impl->library, fontFile.string().c_str(), 0, &_impl->face) != 0)
        throw std::runtime_error("cannot read the font " + fontFile.string());
    // White everywhere so that bilinear filtering at glyph edges only fades the alpha.
    for (std::size_t i = 0; i < _pixels.size(); i += 4) _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
    _texture = std::make_shared<Texture2D>(RasterImage(Width, _height, _pixels), FilterMode::Bilinear);
    _texture->name = "glyphs " + fontFile.filename().string();
}

GlyphAtlas::~GlyphAtlas() = default;

// Fills rows from left to right, each as tall as its tallest glyph plus padding. With _rowX at
// 1010, a glyph 20 wide needs 1031 of 1024 texels, so it starts a new row.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + Padding > Width) return false;
    if (_rowX + width + Padding > Width) {
        _rowY += _rowHeight;
        _rowX = 0;
        _rowHeight = 0;
    }
    while (_rowY + height + Padding > _height) {
        if (_height * 2 > MaxHeight) return false;
        const int oldHeight = _height;
        // Doubling the height appends rows below the existing ones, and the width never changes,
        // so glyphs already placed keep their texels. From 256 this can reach 4096; the next
        // doubling is refused.
        _height *= 2;
        _pixels.resize(static_cast<std::size_t>(Width) * _height * 4, 0);
        for (std::size_t i = static_cast<std::size_t>(Width) * oldHeight * 4; i < _pixels.size(); i += 4)
            _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
        _dirty = true;
    }
    x = _rowX;
    y = _rowY;
    _rowX += width + Padding;
    _rowHeight = std::max(_rowHeight, height + Padding);
    return true;
}

const GlyphBitmap* GlyphAtlas::Get(char32_t codePoint, int pixelSize, bool bold, bool italic) {
    // Clamped before the key is built, so a request for size 400 shares the entry of size 256 and
    // returns a bitmap of that size.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const std::uint64_t key = Key(codePoint, pixelSize, bold, italic);
    if (const auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;

    GlyphBitmap glyph;
    FT_Face face = _impl->face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // The matrix is in 16.16 fixed point, so 0x3800 is 0.21875: a point 32 pixels above the
    // baseline moves 7 pixels to the right.
    FT_Matrix shear{0x10000, italic ? 0x3800 : 0, 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(codePoint));
    // If loading or rendering fails, the empty glyph is cached all the same: it draws nothing and
    // is not tried again.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        if (bold) FT_GlyphSlot_Embolden(face->glyph);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            if (glyph.width > 0 && glyph.height > 0) {
                // Once _full is set, every new glyph with pixels is refused, even a small one, and
                // the warning appears once. Cached glyphs and blank ones such as a space are still
                // returned.
                if (_full || !Place(glyph.width, glyph.height, glyph.x, glyph.y)) {
                    if (!_full) Log::Warning("the glyph atlas is full; further new glyphs are not drawn");
                    _full = true;
                    return nullptr;
                }
                for (int row = 0; row < glyph.height; ++row)
                    for (int col = 0; col < glyph.width; ++col) {
                        const std::uint8_t coverage = bitmap.buffer[row * bitmap.pitch + col];
                        _pixels[(static_cast<std::size_t>(glyph.y + row) * Width + glyph.x + col) * 4 + 3] = coverage;
                    }
                _dirty = true;
            }
        }
    }
    FT_Set_Transform(face, nullptr, nullptr);
    // Elements of an unordered_map stay put when it rehashes and none is erased here, so the
    // returned pointer lasts as long as the atlas.
    return &_glyphs.emplace(key, glyph).first->second;
}

void GlyphAtlas::Commit() {
    if (!_dirty) return;
    _dirty = false;
    if (_texture->Height() != _height) {
        // A taller atlas needs a new texture object, so anyone holding the earlier pointer must
        // ask Texture() again after Commit.
        auto grown = std::make_shared<Texture2D>(RasterImage(Width, _height, _pixels), FilterMode::Bilinear);
        grown->name = _texture->name;
        _texture = std::move(grown);
    } else {
        _texture->SetPixels(_pixels);
    }
}

// Rows count from the top but v counts from the bottom, hence the subtraction. In a 256 high
// atlas, a glyph at y 64 and 32 high spans v from 0.625 to 0.75.
Vector2 GlyphAtlas::UvMin(const GlyphBitmap& glyph) const {
    return {static_cast<float>(glyph.x) / Width,
            1.0f - static_cast<float>(glyph.y + glyph.height) / static_cast<float>(_height)};
}

Vector2 GlyphAtlas::UvMax(const GlyphBitmap& glyph) const {
    return {static_cast<float>(glyph.x + glyph.width) / Width,
            1.0f - static_cast<float>(glyph.y) / static_cast<float>(_height)};
}

}  // namespace engine
