#include "engine/platform/device.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

struct Language {
    const char* code;
    const char* name;
};

// In the order of the platform's numbering, so that a position is the language's number.
constexpr std::array<Language, 43> LanguageTable = {{
    {"af", "Afrikaans"},  {"ar", "Arabic"},          {"eu", "Basque"},
    {"be", "Belarusian"}, {"bg", "Bulgarian"},       {"ca", "Catalan"},
    {"zh", "Chinese"},    {"cs", "Czech"},           {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},         {"et", "Estonian"},
    {"fo", "Faroese"},    {"fi", "Finnish"},         {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},           {"he", "Hebrew"},
    {"hu", "Hungarian"},  {"is", "Icelandic"},       {"id", "Indonesian"},
    {"it", "Italian"},    {"ja", "Japanese"},        {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"},      {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"},      {"ro", "Romanian"},
    {"ru", "Russian"},    {"sh", "SerboCroatian"},   {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},         {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},         {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"", "ChineseSimplified"}, {"", "ChineseTraditional"},
    {"", "Unknown"},
}};

std::string& PlatformSetting() {
    static std::string platform = "android";
    return platform;
}

}  // namespace

int Device::ParseMemTotalMB(std::string_view meminfo) {
    std::istringstream lines{std::string(meminfo)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        std::string unit;
        if (!(fields >> kilobytes) || kilobytes < 0) return 0;
        fields >> unit;
        if (unit == "MB") return static_cast<int>(kilobytes);
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

int Device::SystemMemoryMB(const std::filesystem::path& meminfo) {
    std::ifstream in(meminfo);
    if (!in) return 0;
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMemTotalMB(text.str());
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    // "pt_BR.UTF-8", "zh_TW", "C", "POSIX".
    const auto end = locale.find_first_of("_.@");
    const std::string_view code = locale.substr(0, end);
    if (code == "zh") {
        const std::string_view rest = end == std::string_view::npos ? std::string_view() : locale.substr(end);
        if (rest.rfind("_TW", 0) == 0 || rest.rfind("_HK", 0) == 0) return "ChineseTraditional";
        return "ChineseSimplified";
    }
    if (code == "nb" || code == "nn") return "Norwegian";
    if (code == "sr" || code == "hr" || code == "bs") return "SerboCroatian";
    for (const auto& language : LanguageTable)
        if (*language.code && code == language.code) return language.name;
    return "Unknown";
}

std::string Device::SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageFromLocale(value);
    return "Unknown";
}

int Device::LanguageNumber(std::string_view language) {
    for (std::size_t i = 0; i < LanguageTable.size(); ++i)
        if (language == LanguageTable[i].name) return static_cast<int>(i);
    return static_cast<int>(LanguageTable.size()) - 1;
}

int Device::SystemLanguageNumber() { return LanguageNumber(SystemLanguage()); }

const std::string& Device::Platform() { return PlatformSetting(); }

void Device::SetPlatform(std::string platform) { PlatformSetting() = std::move(platform); }

double Device::UtcNowSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

}  // namespace engine
