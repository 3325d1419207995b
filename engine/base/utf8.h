#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Strict UTF-8 <-> UTF-16: overlong forms, encoded surrogates, code points above U+10FFFF, truncated
// sequences and unpaired surrogates are FormatError, never silently replaced.
class Utf8 {
public:
    static std::u16string ToUtf16(std::string_view text);
    static std::string FromUtf16(std::u16string_view text);

    static bool IsValid(std::string_view text);
    // FormatError naming the byte offset of the first malformed sequence.
    static void Validate(std::string_view text);
};

}  // namespace engine
