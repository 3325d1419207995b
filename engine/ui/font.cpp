/*
 * Answers text metrics from one FreeType face, kept in font units and converted with size /
 * unitsPerEm at each query. Load opens a font file; Default shares one process-wide font, loaded
 * on first use and replaced through SetDefault, with a mutex guarding that shared pointer. Glyph
 * advances are cached in the font object, while the other metrics read the face on each call.
 * Decode needs no face: it turns UTF-8 into the code points that the metric calls take.
 */
#include "engine/ui/font.h"

#include <mutex>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/source_tree.h"

namespace engine {

// Both handles start null, so the destructor can release whatever a Load that threw halfway had
// already created.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Stays in use when the face reports no em size, which keeps the metric divisions away from
    // zero.
    float unitsPerEm = 2048.0f;

    // The face goes first: FT_Done_FreeType also destroys the library's faces, so the other order
    // would release the face twice.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defaulted here because unique_ptr can destroy Impl only where the type is complete.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    font->_impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&font->_impl->library) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(font->_impl->library, path.string().c_str(), 0, &font->_impl->face) != 0)
        throw std::runtime_error("cannot read the font " + path.string());
    const FT_Face face = font->_impl->face;
    if (face->units_per_EM > 0) font->_impl->unitsPerEm = static_cast<float>(face->units_per_EM);
    font->_familyName = face->family_name ? face->family_name : "";
    return font;
}

namespace {

std::mutex defaultMutex;
std::shared_ptr<Font> defaultFont;

}  // namespace

std::shared_ptr<Font> Font::Default() {
    std::lock_guard lock(defaultMutex);
    // Loading under the lock keeps two first callers from both reading the file. If Load throws,
    // the pointer stays empty and the next call tries again.
    if (!defaultFont) defaultFont = Load(engine::SourceTree() / "content/fonts/DejaVuSans.ttf");
    return defaultFont;
}

// Holders of the previous font keep it alive through their own pointers. Passing null makes the
// next Default load the bundled file.
void Font::SetDefault(std::shared_ptr<Font> font) {
    std::lock_guard lock(defaultMutex);
    defaultFont = std::move(font);
}

bool Font::HasCharacter(char32_t codePoint) const {
    return FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(codePoint)) != 0;
}

// The cache holds font units, not pixels, so one entry serves every size: 1024 units in an em of
// 2048 give 18 pixels at size 36. A glyph that fails to load is cached with width 0.
float Font::Advance(char32_t codePoint, float size) const {
    auto it = _advances.find(codePoint);
    if (it == _advances.end()) {
        int units = 0;
        // A missing character is drawn as the font's missing glyph (index 0), so it takes that width.
        const FT_UInt index = FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(codePoint));
        if (FT_Load_Glyph(_impl->face, index, FT_LOAD_NO_SCALE) == 0)
            units = static_cast<int>(_impl->face->glyph->metrics.horiAdvance);
        it = _advances.emplace(codePoint, units).first;
    }
    return static_cast<float>(it->second) * size / _impl->unitsPerEm;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!FT_HAS_KERNING(_impl->face)) return 0.0f;
    FT_Vector delta{0, 0};
    const FT_UInt l = FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(left));
    const FT_UInt r = FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(right));
    // Unscaled mode gives the pair's adjustment in font units, so it converts just like an
    // advance.
    if (FT_Get_Kerning(_impl->face, l, r, FT_KERNING_UNSCALED, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) * size / _impl->unitsPerEm;
}

float Font::Ascender(float size) const { return static_cast<float>(_impl->face->ascender) * size / _impl->unitsPerEm; }

float Font::Descender(float size) const {
    return static_cast<float>(_impl->face->descender) * size / _impl->unitsPerEm;
}

float Font::LineHeight(float size) const { return static_cast<float>(_impl->face->height) * size / _impl->unitsPerEm; }

std::u32string Font::Decode(std::string_view utf8) {
    std::u32string result;
    result.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        // Rejects a sequence cut off by the end of the text before its absent bytes are read.
        bool ok = length > 0 && i + length <= utf8.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next >> 6) != 0x2) ok = false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            result.push_back(U'\uFFFD');
            // Skipping just one byte lets decoding pick up again at the next character: E2 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        result.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

}  // namespace engine
