/*
 * Keeps texts by language and term, and looks them up in the current language, then in the
 * fallback one, and finally gives back the term itself. Folder loading takes one language from
 * each JSON file, and a file that fails is logged and skipped. Changing the language raises an
 * event; adding terms does not.
 */
#include "engine/localization/localization.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/json/json.h"

namespace engine {

Localization& Localization::Main() {
    static Localization instance;
    return instance;
}

void Localization::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Log::Warning("no localisation folder " + folder.string());
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes files load and log in the same order each
    // time.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        try {
            const auto node = Json::ParseNode(Files::ReadAllText(file));
            // Terms are gathered per file and added only after the whole file is read, so one that
            // throws midway adds none. The file en.json fills the language en.
            Terms terms;
            for (const auto& [term, value] : *node) {
                if (value.IsString())
                    terms.insert_or_assign(term, value.AsString());
                else
                    Log::Warning("localisation term \"" + term + "\" of " + file.filename().string() +
                                 " is not a text");
            }
            AddTerms(file.stem().string(), terms);
        } catch (const std::exception& e) {
            Log::Error("localisation file " + file.filename().string() + " skipped: " + e.what());
        }
    }
}

void Localization::AddTerms(const std::string& language, const Terms& terms) {
    // This creates the language even when there are no terms, so it is listed from then on. An
    // existing term gets the new text; the others stay.
    auto& target = _languages[language];
    for (const auto& [term, text] : terms) target.insert_or_assign(term, text);
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> names;
    for (const auto& [name, terms] : _languages) names.push_back(name);
    return names;
}

bool Localization::HasTerm(std::string_view term) const {
    for (const auto& language : {std::string_view(_current), std::string_view(FallbackLanguage)})
        if (const auto it = _languages.find(language); it != _languages.end() && it->second.count(term)) return true;
    return false;
}

void Localization::SetCurrentLanguage(const std::string& language) {
    if (language == _current) return;
    if (_languages.find(language) == _languages.end())
        Log::Warning("language \"" + language + "\" has no terms; texts fall back to " + FallbackLanguage);
    // Set before the event, so a handler that calls Translate already gets the new language.
    _current = language;
    LanguageChanged.Raise(_current);
}

std::string Localization::Translate(std::string_view term) const {
    for (const auto& language : {std::string_view(_current), std::string_view(FallbackLanguage)}) {
        const auto it = _languages.find(language);
        if (it == _languages.end()) continue;
        if (const auto found = it->second.find(term); found != it->second.end()) return found->second;
    }
    return std::string(term);
}

std::string Localization::Translate(std::string_view term, const std::vector<std::string>& args) const {
    return Format(Translate(term), args);
}

// Works in one pass: inserted arguments are not scanned again, so braces inside them stay. A
// placeholder that cannot be filled is kept as written, so {2} with two arguments stays {2}.
std::string Localization::Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tried first and give one: {{0}} becomes {0}, and {{{0}}} with the
        // argument x becomes {x}.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '{') {
            const auto close = pattern.find('}', i);
            // The second test rules out {}, whose empty digits would pass all_of and make stoi
            // throw.
            if (close != std::string_view::npos && close > i + 1) {
                const auto digits = pattern.substr(i + 1, close - i - 1);
                // At most two digits keep the index within 0 to 99, so stoi cannot overflow and
                // {100} stays as written.
                if (std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }) &&
                    digits.size() <= 2) {
                    const auto index = static_cast<std::size_t>(std::stoi(std::string(digits)));
                    if (index < args.size()) {
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace engine
