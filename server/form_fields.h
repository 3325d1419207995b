#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The fields of a posted form. A field sent twice keeps its first value, as the game never sends
// one twice and a second copy must not override what was checked.
class FormFields {
public:
    // application/x-www-form-urlencoded text. Broken percent escapes are kept as literal text.
    static FormFields ParseUrlEncoded(std::string_view body);

    void Add(std::string name, std::string value);
    bool Contains(std::string_view name) const;
    std::optional<std::string> Find(std::string_view name) const;
    // The value, or the empty text when absent.
    std::string Get(std::string_view name) const;
    // False when any name or value given, also a dropped second copy, is not valid UTF-8.
    bool IsValidUtf8() const { return _validUtf8; }

private:
    std::map<std::string, std::string, std::less<>> _fields;
    bool _validUtf8 = true;
};

}  // namespace server
