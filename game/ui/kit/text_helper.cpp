/*
 * Cleans text for a given font and formats durations. The text path decodes UTF-8, swaps
 * characters the font lacks for U+0000, encodes again and strips line breaks and tabs. The time
 * path splits seconds into days, hours, minutes and seconds, picks a format holding numbered
 * placeholders, and fills it with all four values.
 */
#include "game/ui/kit/text_helper.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/font.h"

namespace game {

namespace {

// Encodes one code point in one to four bytes: U+20AC becomes E2 82 AC. U+0000 becomes a real zero
// byte, so the result can hold zeros in its middle and must not be measured as a C string.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The escapes and control characters that break a one-line label, in the order they are removed.
constexpr std::string_view Strips[] = {"\\n", "\n", "\\r", "\r", "\\t", "\t"};

// Reports the decoded length before anything is stripped; CorrectString compares its count of
// spaces with it.
std::string Filter(const engine::Font& font, std::string_view text, std::size_t& characters) {
    const std::u32string decoded = engine::Font::Decode(text);
    characters = decoded.size();
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decoded) AppendUtf8(out, TextHelper::CorrectChar(font, c));
    for (std::string_view strip : Strips) out = TextHelper::StringReplace(std::move(out), strip);
    return out;
}

// Args must keep this order, because the formats address days as {0} through seconds as {3}.
struct TimeParts {
    std::int64_t days, hours, minutes, seconds;
    std::vector<std::string> Args() const {
        return {std::to_string(days), std::to_string(hours), std::to_string(minutes), std::to_string(seconds)};
    }
};

// Whole seconds toward zero, split as a duration splits them (all parts share the sign).
TimeParts Split(double seconds) {
    // NaN and infinity count as zero seconds. Large values are clamped first, because converting a
    // double outside the integer's range is undefined.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    const std::int64_t total = whole > 9.0e15 ? 9'000'000'000'000'000 : whole < -9.0e15 ? -9'000'000'000'000'000
                                                                                        : static_cast<std::int64_t>(whole);
    // For example, 93784 s gives 1 day, 2 hours, 3 minutes and 4 seconds.
    return {total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60};
}

// Returns a piece of format, not the number: 5 with "{3}" gives "0{3}", which later formats to
// "05".
std::string Padded(std::int64_t value, std::string_view placeholder) {
    return (value < 10 ? "0" : "") + std::string(placeholder);
}

}  // namespace

char32_t TextHelper::CorrectChar(const engine::Font& font, char32_t character) {
    // Line breaks and tabs are layout, never glyphs: kept so that the removals below find them.
    if (character == U'\n' || character == U'\r' || character == U'\t') return character;
    return font.HasCharacter(character) ? character : U'\0';
}

std::string TextHelper::StringReplace(std::string text, std::string_view remove) {
    // An empty pattern is found at position 0 forever and erasing it removes nothing, so the loop
    // would not end.
    if (remove.empty()) return text;
    // Searches from the start each time, since a removal can join a new match: taking "ab" out of
    // "aabb" leaves "ab", then nothing.
    for (auto at = text.find(remove); at != std::string::npos; at = text.find(remove)) text.erase(at, remove.size());
    return text;
}

std::string TextHelper::CorrectString(const engine::Font& font, std::string_view text) {
    if (text.empty()) return {};
    std::size_t characters = 0;
    std::string out = Filter(font, text, characters);
    std::size_t spaces = 0;
    for (char c : out) spaces += c == ' ' ? 1 : 0;
    // Empty only if each original character was a space. Two spaces and a line break count three
    // characters, so the two spaces are returned.
    return spaces == characters ? std::string() : out;
}

std::string TextHelper::CorrectName(const engine::Font& font, std::string_view text) {
    if (text.empty()) return {};
    std::size_t characters = 0;
    return StringReplace(Filter(font, text, characters), " ");
}

std::string TextHelper::Translate(std::string_view term, const engine::Localization& localization) {
    return localization.Translate(term);
}

// Each larger unit that is present replaces the format chosen before it, and its smaller neighbour
// is added only when not zero. 3605 s has 0 minutes, so it shows hours alone; 0 s shows seconds.
std::string TextHelper::ParsTime(double seconds, const engine::Localization& localization) {
    const TimeParts t = Split(seconds);
    std::string format = localization.Translate("time_seconds");
    if (t.minutes > 0)
        format = localization.Translate("time_minutes") + (t.seconds != 0 ? localization.Translate("time_seconds") : "");
    if (t.hours > 0)
        format = localization.Translate("time_hours") + (t.minutes != 0 ? localization.Translate("time_minutes") : "");
    if (t.days > 0)
        format = localization.Translate("time_days") + (t.hours != 0 ? localization.Translate("time_hours") : "");
    return engine::Localization::Format(format, t.Args());
}

// The largest unit present wins: 65 s gives "01:05", 3725 s gives "01:02" as hours and minutes,
// and 90000 s gives "01:01" as days and hours. Forcing hours turns 65 s into "00:01".
std::string TextHelper::ParsTimeDigits(double seconds, bool isHourse) {
    const TimeParts t = Split(seconds);
    std::string format = Padded(t.minutes, "{2}:") + Padded(t.seconds, "{3}");
    if (t.hours > 0 || isHourse) format = Padded(t.hours, "{1}:") + Padded(t.minutes, "{2}");
    if (t.days > 0) format = Padded(t.days, "{0}:") + Padded(t.hours, "{1}");
    return engine::Localization::Format(format, t.Args());
}

}  // namespace game
