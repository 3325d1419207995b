#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A TrueType font read with FreeType, used for text metrics (headless too) and, later, glyph drawing.
// Metrics come from the unscaled outlines, so they are the same at every size and need no rasteriser.
class Font {
public:
    // The open font bundled with the game: the one installed with SetDefault, else
    // content/fonts/DejaVuSans.ttf of the source tree.
    static std::shared_ptr<Font> Default();
    // Where the application finds its content elsewhere, it installs the font from there.
    static void SetDefault(std::shared_ptr<Font> font);
    // std::runtime_error naming the file when FreeType cannot read it.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& FamilyName() const { return _familyName; }
    bool HasCharacter(char32_t codePoint) const;
    // In pixels at the given font size (the em height in pixels).
    float Advance(char32_t codePoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    float Ascender(float size) const;
    float Descender(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;

    // Code points of UTF-8 text; a malformed byte reads as U+FFFD.
    static std::u32string Decode(std::string_view utf8);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _familyName;
    mutable std::unordered_map<char32_t, int> _advances;  // font units
};

}  // namespace engine
