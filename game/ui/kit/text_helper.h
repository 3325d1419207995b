#pragma once

#include <string>
#include <string_view>

#include "engine/localization/localization.h"

namespace engine {
class Font;
}

namespace game {

// Text filtering for fonts and the duration texts of the HUD. The time texts are built from the
// terms "time_days", "time_hours", "time_minutes" and "time_seconds", whose texts hold {0} days,
// {1} hours, {2} minutes and {3} seconds.
struct TextHelper {
    // The character, or U+0000 when the font cannot show it (line breaks and tabs are kept).
    static char32_t CorrectChar(const engine::Font& font, char32_t character);
    // Characters the font lacks become U+0000; escapes and control characters for new lines and tabs
    // are removed; a text of nothing but spaces becomes empty.
    static std::string CorrectString(const engine::Font& font, std::string_view text);
    // As CorrectString, with every space removed as well.
    static std::string CorrectName(const engine::Font& font, std::string_view text);
    // Removes every occurrence, again and again, until none is left.
    static std::string StringReplace(std::string text, std::string_view remove);

    static std::string Translate(std::string_view term,
                                 const engine::Localization& localization = engine::Localization::Main());
    // At most the two largest units: "time_hours" then "time_minutes" for 3725 s.
    static std::string ParsTime(double seconds, const engine::Localization& localization = engine::Localization::Main());
    // Two-digit fields: minutes and seconds, or hours and minutes (with hours, or when forced), or days
    // and hours.
    static std::string ParsTimeDigits(double seconds, bool isHourse);
};

}  // namespace game
