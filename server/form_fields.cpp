/*
 * Turns an application/x-www-form-urlencoded body into a FormFields map and answers lookups on it.
 * The body is split at '&' and '=' before Decode runs on each half, so an escaped %26 or %3D
 * inside a value stays data and does not act as a separator.
 */
#include "server/form_fields.h"

#include "engine/base/utf8.h"

namespace server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            result.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // For "%4a" the digits give 4 * 16 + 10 = 74, the letter J; the loop then skips both
            // digits.
            result.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            result.push_back(c);
        }
    }
    return result;
}

}  // namespace

FormFields FormFields::ParseUrlEncoded(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            std::string_view name = pair.substr(0, equals);
            // A name without '=' is kept with an empty value, so Contains still finds it.
            std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
            fields.Add(Decode(name), Decode(value));
        }
        start = end + 1;
    }
    return fields;
}

void FormFields::Add(std::string name, std::string value) {
    // The test has to come before the moves below, which may leave both strings empty.
    _validUtf8 = _validUtf8 && engine::Utf8::IsValid(name) && engine::Utf8::IsValid(value);
    _fields.emplace(std::move(name), std::move(value));
}

bool FormFields::Contains(std::string_view name) const {
    return _fields.find(name) != _fields.end();
}

std::optional<std::string> FormFields::Find(std::string_view name) const {
    auto found = _fields.find(name);
    if (found == _fields.end())
        return std::nullopt;
    return found->second;
}

std::string FormFields::Get(std::string_view name) const {
    return Find(name).value_or(std::string());
}

}  // namespace server
