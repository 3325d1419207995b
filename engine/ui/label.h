#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {

// A text label. With rich text on, the markup of RichText styles it; with rich text off the text shows
// exactly as it stands, which is how text from players and servers is shown.
class Label : public Graphic {
public:
    Label();

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool RichTextEnabled() const { return _richText; }
    void SetRichText(bool enabled) { _richText = enabled; }
    bool WordWrap() const { return _wordWrap; }
    void SetWordWrap(bool enabled) { _wordWrap = enabled; }
    const std::shared_ptr<const Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<const Font> font);
    bool GradientEnabled() const { return _gradient; }
    // Top left, top right, bottom left, bottom right.
    void SetGradient(bool enabled, const std::array<Color, 4>& colors = {});
    const std::array<Color, 4>& GradientColors() const { return _gradientColors; }
    // Where the lines sit in the rect; the layout metrics above do not depend on it.
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    // The styled runs as they show.
    std::vector<TextRun> Runs() const;
    // The text as it shows, without markup.
    std::string DisplayedText() const;
    // The lines as laid out: broken at new lines and, with word wrap, at the rect's width.
    std::vector<std::string> Lines() const;
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Whether the font can show every character of the text.
    bool HasCharacters(const std::string& text) const;

    void Populate(std::vector<DrawItem>& items, float inheritedAlpha) const override;

private:
    struct Glyph {
        char32_t codePoint;
        float size;
    };
    std::vector<std::vector<Glyph>> LayoutLines(float maxWidth) const;
    float LineWidth(const std::vector<Glyph>& line) const;
    float LineHeightOf(const std::vector<Glyph>& line) const;

    std::string _text;
    float _fontSize = 36.0f;
    bool _richText = true;
    bool _wordWrap = false;
    std::shared_ptr<const Font> _font;
    bool _gradient = false;
    std::array<Color, 4> _gradientColors{};
    TextAnchor _alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
