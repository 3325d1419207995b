/*
 * Measures text and hands it on for drawing. Runs yields the styled runs, LayoutLines turns them
 * into lines of sized glyphs using the font's metrics, and Lines, PreferredWidth and
 * PreferredHeight read their answers from those lines. No layout is stored, so each query lays the
 * text out anew. Populate passes on the runs rather than the broken lines.
 */
#include "engine/ui/label.h"

#include <algorithm>

namespace engine {

namespace {

// The reverse of Font::Decode: each code point takes one to four bytes by its range. U+00E9
// becomes C3 A9, its top bits 0x3 going into the lead byte and its low six, 0x29, into the second.
std::string Encode(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

Label::Label() : _font(Font::Default()) {}

// Null falls back to the default font, because the metric methods use _font without a check.
void Label::SetFont(std::shared_ptr<const Font> font) { _font = font ? std::move(font) : Font::Default(); }

void Label::SetGradient(bool enabled, const std::array<Color, 4>& colors) {
    _gradient = enabled;
    _gradientColors = colors;
}

std::vector<TextRun> Label::Runs() const {
    if (_richText) return RichText::Parse(_text);
    if (_text.empty()) return {};
    TextRun run;
    run.text = _text;
    return {run};
}

std::string Label::DisplayedText() const { return _richText ? RichText::Strip(_text) : _text; }

std::vector<std::vector<Label::Glyph>> Label::LayoutLines(float maxWidth) const {
    // Starting with one line means that empty text lays out as a single empty line, not as none.
    std::vector<std::vector<Glyph>> lines(1);
    for (const auto& run : Runs()) {
        const float size = run.size.value_or(_fontSize);
        for (char32_t c : Font::Decode(run.text)) {
            if (c == U'\n') {
                lines.emplace_back();
                continue;
            }
            lines.back().push_back(Glyph{c, size});
            // The line is measured with the new glyph already on it. A width of 0 or less turns
            // wrapping off, and a lone glyph stays even when too wide, since moving it on would
            // only leave an empty line behind.
            if (maxWidth <= 0 || LineWidth(lines.back()) <= maxWidth || lines.back().size() == 1) continue;
            // Break at the last space; a word longer than the line breaks where it overflows.
            auto& line = lines.back();
            const auto space =
                std::find_if(line.rbegin(), line.rend(), [](const Glyph& g) { return g.codePoint == U' '; });
            std::vector<Glyph> carried;
            // Overflow inside a word: with "ab cd" overflowing at 'd', "cd" is carried to the next
            // line, "ab" stays and the space between them is dropped.
            if (space != line.rend() && space != line.rbegin()) {
                const auto cut = space.base();  // just after the space
                carried.assign(cut, line.end());
                line.erase(cut - 1, line.end());
            } else if (space == line.rbegin()) {
                // The overflowing glyph is itself the space; it is dropped and the next line
                // starts empty.
                line.pop_back();
            } else {
                // With no space on the line, only the glyph that overflowed moves on.
                carried.push_back(line.back());
                line.pop_back();
            }
            // This may reallocate the lines, so the reference `line` must not be used after it.
            lines.push_back(std::move(carried));
        }
    }
    return lines;
}

float Label::LineWidth(const std::vector<Glyph>& line) const {
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += _font->Advance(line[i].codePoint, line[i].size);
        // Kerning takes the size of the right-hand glyph where two sizes meet.
        if (i > 0) width += _font->Kerning(line[i - 1].codePoint, line[i].codePoint, line[i].size);
    }
    return width;
}

// The largest glyph sets the height. An empty line takes the label's own size, so blank lines
// still take up room.
float Label::LineHeightOf(const std::vector<Glyph>& line) const {
    float size = line.empty() ? _fontSize : 0.0f;
    for (const auto& g : line) size = std::max(size, g.size);
    return _font->LineHeight(size);
}

std::vector<std::string> Label::Lines() const {
    std::vector<std::string> result;
    for (const auto& line : LayoutLines(_wordWrap ? Rect().GetRect().width : 0.0f)) {
        std::u32string text;
        for (const auto& g : line) text += g.codePoint;
        result.push_back(Encode(text));
    }
    return result;
}

// Ignores word wrap: it is the width of the widest line when only new lines break the text.
float Label::PreferredWidth() const {
    float width = 0;
    for (const auto& line : LayoutLines(0.0f)) width = std::max(width, LineWidth(line));
    return width;
}

float Label::PreferredHeight() const {
    // Without this, empty text would be as high as the one empty line LayoutLines returns for it.
    if (_text.empty()) return 0.0f;
    float height = 0;
    for (const auto& line : LayoutLines(_wordWrap ? Rect().GetRect().width : 0.0f)) height += LineHeightOf(line);
    return height;
}

bool Label::HasCharacters(const std::string& text) const {
    for (char32_t c : Font::Decode(text))
        if (c != U'\n' && !_font->HasCharacter(c)) return false;
    return true;
}

void Label::Populate(std::vector<DrawItem>& items, float inheritedAlpha) const {
    DrawItem item = BaseItem(DrawItem::Kind::Text, inheritedAlpha);
    item.runs = Runs();
    item.fontSize = _fontSize;
    item.gradient = _gradient;
    item.gradientColors = _gradientColors;
    items.push_back(std::move(item));
}

}  // namespace engine
