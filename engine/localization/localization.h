#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"

namespace engine {

// Terms translated into the current language. Each language is one JSON object of term -> text,
// a file <Language>.json in the localisation folder (content/localization/English.json).
// A term missing from the current language falls back to English, then to the term itself.
class Localization {
public:
    static constexpr const char* FallbackLanguage = "English";

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The process-wide service that components bind to unless told otherwise.
    static Localization& Main();

    // Loads every <Language>.json of the folder. A file that does not parse is logged and skipped.
    void LoadFolder(const std::filesystem::path& folder);
    // Adds (or extends) a language; later terms replace earlier ones.
    void AddTerms(const std::string& language, const std::map<std::string, std::string, std::less<>>& terms);
    std::vector<std::string> Languages() const;
    bool HasTerm(std::string_view term) const;

    const std::string& CurrentLanguage() const { return _current; }
    // Raises LanguageChanged when the language changes. A language without terms is allowed (every
    // term then falls back), and logged.
    void SetCurrentLanguage(const std::string& language);
    Event<const std::string&> LanguageChanged;

    std::string Translate(std::string_view term) const;
    // With {0}..{3} filled in from the arguments.
    std::string Translate(std::string_view term, const std::vector<std::string>& args) const;

    // Composite formatting: "{n}" becomes args[n], "{{" and "}}" are braces; a placeholder without
    // an argument is left as it stands.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& args);

private:
    using Terms = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Terms, std::less<>> _languages;
    std::string _current = FallbackLanguage;
};

}  // namespace engine
