/*
 * Places styled text in two passes. The first turns the runs into lines of glyphs, breaking at
 * newlines and where a glyph takes the line past maxWidth. The second stacks the lines downwards
 * and gives each glyph its pen position. LineWidth adds advances and kerning just as the placing
 * loop does, so breaking and alignment agree with where the glyphs end up.
 */
#include "engine/ui/drawing/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

float LineWidth(const std::vector<PlacedGlyph>& line, const Font& font) {
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += font.Advance(line[i].codePoint, line[i].size);
        if (i > 0) width += font.Kerning(line[i - 1].codePoint, line[i].codePoint, line[i].size);
    }
    return width;
}

// An empty line has no glyph to take its height from, so it falls back to the label's font size
// and a blank line still takes up space.
float LineSize(const std::vector<PlacedGlyph>& line, float fontSize) {
    float size = line.empty() ? fontSize : 0.0f;
    for (const auto& g : line) size = std::max(size, g.size);
    return size;
}

}  // namespace

std::vector<PlacedGlyph> TextLayout::Layout(const std::vector<TextRun>& runs, const Font& font, float fontSize,
                                            Color baseColor, float maxWidth, TextAnchor alignment, Vector2 rectSize) {
    std::vector<std::vector<PlacedGlyph>> lines(1);
    for (const auto& run : runs) {
        PlacedGlyph style;
        style.size = run.size.value_or(fontSize);
        style.bold = run.bold;
        style.italic = run.italic;
        style.color = baseColor;
        if (run.color) style.color = Color{run.color->r, run.color->g, run.color->b, run.color->a * baseColor.a};
        for (char32_t c : Font::Decode(run.text)) {
            if (c == U'\n') {
                lines.emplace_back();
                continue;
            }
            style.codePoint = c;
            lines.back().push_back(style);
            // A line keeps its first glyph even when that alone is wider than maxWidth; moving it
            // on would leave an empty line behind.
            if (maxWidth <= 0 || lines.back().size() == 1 || LineWidth(lines.back(), font) <= maxWidth) continue;
            // As the label breaks: at the last space, or where a word longer than the line overflows.
            auto& line = lines.back();
            const auto space =
                std::find_if(line.rbegin(), line.rend(), [](const PlacedGlyph& g) { return g.codePoint == U' '; });
            std::vector<PlacedGlyph> carried;
            if (space != line.rend() && space != line.rbegin()) {
                // base() points just past the space found, so the space itself is at cut - 1 and
                // is dropped: "ab cd" overflowing at d leaves "ab" and carries "cd".
                const auto cut = space.base();
                carried.assign(cut, line.end());
                line.erase(cut - 1, line.end());
            } else if (space == line.rbegin()) {
                line.pop_back();
            } else {
                carried.push_back(line.back());
                line.pop_back();
            }
            // This may reallocate lines and leave the reference line dangling, so it comes last.
            lines.push_back(std::move(carried));
        }
    }

    float totalHeight = 0;
    for (const auto& line : lines) totalHeight += font.LineHeight(LineSize(line, fontSize));
    // Relies on TextAnchor counting left, centre, right within upper, middle, lower.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = rectSize.y;
    // With a rect 100 high and 40 of text, the first line's top is at 70 and the block ends at 30.
    if (row == 1) top = (rectSize.y + totalHeight) * 0.5f;
    if (row == 2) top = totalHeight;

    std::vector<PlacedGlyph> placed;
    for (auto& line : lines) {
        const float size = LineSize(line, fontSize);
        const float baseline = top - font.Ascender(size);
        top -= font.LineHeight(size);
        const float width = LineWidth(line, font);
        float pen = 0;
        if (column == 1) pen = (rectSize.x - width) * 0.5f;
        if (column == 2) pen = rectSize.x - width;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) pen += font.Kerning(line[i - 1].codePoint, line[i].codePoint, line[i].size);
            line[i].pen = {pen, baseline};
            pen += font.Advance(line[i].codePoint, line[i].size);
            placed.push_back(line[i]);
        }
    }
    return placed;
}

}  // namespace engine
