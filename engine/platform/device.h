#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Facts about the device the game runs on.
class Device {
public:
    // MemTotal of the meminfo file, in megabytes (1024 kB); 0 when it cannot be read.
    static int SystemMemoryMB(const std::filesystem::path& meminfo = "/proc/meminfo");
    // Parses the text of a meminfo file; 0 without a readable MemTotal line.
    static int ParseMemTotalMB(std::string_view meminfo);

    // The system language's name ("English", "Russian", ...) from LC_ALL, LC_MESSAGES or LANG;
    // "Unknown" when none is set or the language is not one of the list.
    static std::string SystemLanguage();
    static std::string LanguageFromLocale(std::string_view locale);
    // The language's number in the platform's numbering (English is 10; "Unknown" is 42).
    static int SystemLanguageNumber();
    static int LanguageNumber(std::string_view language);

    // The platform word matched against the remote configuration: a setting, "android" unless set.
    static const std::string& Platform();
    static void SetPlatform(std::string platform);

    // Wall-clock seconds since 1970-01-01 00:00 UTC, with fraction.
    static double UtcNowSeconds();
};

}  // namespace engine
