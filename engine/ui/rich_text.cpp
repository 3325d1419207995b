/*
 * Turns marked-up text into runs of uniform style. Parse scans from left to right, gathers
 * characters into the current run and closes that run whenever ApplyTag accepts a tag. Whatever is
 * not accepted, including a tag with a bad colour or size, stays in the text as literal
 * characters. Strip and Escape both build on these rules.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <charconv>

namespace engine {

bool TextRun::operator==(const TextRun& other) const {
    // Two unset colours are equal, while an unset colour differs from any set one, white included.
    const auto sameColor = [](const std::optional<Color>& a, const std::optional<Color>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->r == b->r && a->g == b->g && a->b == b->b && a->a == b->a);
    };
    return text == other.text && bold == other.bold && italic == other.italic && sameColor(color, other.color) &&
           size == other.size;
}

std::optional<Color> RichText::ParseColor(std::string_view value) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named names[] = {{"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},
                                  {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"orange", {1, 0.5f, 0, 1}}};
    for (const auto& n : names)
        if (value == n.name) return n.color;
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
    // Alpha starts at 1 and keeps that value for the six-digit form: "#FF8000" gives 1, 128 / 255
    // = 0.502, 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
        unsigned v = 0;
        const auto [end, error] = std::from_chars(value.data() + i, value.data() + i + 2, v, 16);
        // The end check catches pairs such as "1G", where from_chars succeeds after a single
        // digit.
        if (error != std::errc() || end != value.data() + i + 2) return std::nullopt;
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

namespace {

// Colours and sizes are stacks, so a closing tag returns to the enclosing value. Bold and italic
// are plain flags: in "<b><b>x</b>y" the y is already not bold.
struct Style {
    bool bold = false;
    bool italic = false;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

// Applies a tag to the style; false when the text between < and > is not a tag we know.
bool ApplyTag(std::string_view tag, Style& style) {
    if (tag == "b" || tag == "/b") {
        style.bold = tag == "b";
        return true;
    }
    if (tag == "i" || tag == "/i") {
        style.italic = tag == "i";
        return true;
    }
    if (tag == "/color") {
        // A closing tag with nothing open is still accepted, so it disappears from the text.
        if (!style.colors.empty()) style.colors.pop_back();
        return true;
    }
    if (tag == "/size") {
        if (!style.sizes.empty()) style.sizes.pop_back();
        return true;
    }
    if (tag.starts_with("color=")) {
        auto value = tag.substr(6);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const auto color = RichText::ParseColor(value);
        if (!color) return false;
        style.colors.push_back(*color);
        return true;
    }
    if (tag.starts_with("size=")) {
        const auto value = tag.substr(5);
        float size = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value has to be a number above zero, so "12px" and "0" are refused.
        if (error != std::errc() || end != value.data() + value.size() || size <= 0) return false;
        style.sizes.push_back(size);
        return true;
    }
    return false;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    Style style;
    std::string current;
    const auto flush = [&] {
        // Tags with no text between them produce no run. Neighbouring runs of equal style are not
        // merged: "a<b></b>b" gives two.
        if (current.empty()) return;
        TextRun run;
        run.text = std::move(current);
        run.bold = style.bold;
        run.italic = style.italic;
        if (!style.colors.empty()) run.color = style.colors.back();
        if (!style.sizes.empty()) run.size = style.sizes.back();
        runs.push_back(std::move(run));
        current.clear();
    };
    constexpr std::string_view openNoParse = "<noparse>", closeNoParse = "</noparse>";
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            current += text[i++];
            continue;
        }
        // Checked before the tag lookup, so that tags inside are copied unread. The text joins the
        // current run in its current style, and without a closing tag everything to the end is
        // literal.
        if (text.substr(i).starts_with(openNoParse)) {
            const auto begin = i + openNoParse.size();
            const auto end = text.find(closeNoParse, begin);
            current += text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
            i = end == std::string_view::npos ? text.size() : end + closeNoParse.size();
            continue;
        }
        const auto close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            current += text[i++];
            continue;
        }
        // The tag is tried on a copy because flush still needs the old style for the text before
        // the tag.
        Style next = style;
        if (!ApplyTag(text.substr(i + 1, close - i - 1), next)) {
            // Only the "<" is taken as text, so a tag starting right after it is still found:
            // "<<b>x" shows "<" and then a bold x.
            current += text[i++];
            continue;
        }
        flush();
        style = std::move(next);
        i = close + 1;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string result;
    for (const auto& run : Parse(text)) result += run.text;
    return result;
}

std::string RichText::Escape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // Wrapping each "<" is enough, since no tag can start without one; ">" alone is plain text
        // to Parse.
        if (c == '<')
            result += "<noparse><</noparse>";
        else
            result += c;
    }
    return result;
}

}  // namespace engine
