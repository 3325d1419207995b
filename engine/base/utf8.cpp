/*
 * Converts text between UTF-8 and UTF-16 and checks UTF-8 for errors. Conversion to UTF-16, the
 * validity test and validation all step through the text with DecodeOne, so they accept exactly
 * the same input and agree on the offset of a fault. The opposite direction pairs surrogates and
 * writes the bytes itself. No state is kept between calls.
 */
#include "engine/base/utf8.h"

#include <cstdint>

#include "engine/base/errors.h"

namespace engine {
namespace {

// Returned by FirstMalformed when nothing is wrong. It can't collide with a real result, which is
// below the text's size.
constexpr std::size_t Malformed = static_cast<std::size_t>(-1);

// Decodes the sequence at `position` and advances past it; false (position unchanged) on a bad one.
bool DecodeOne(std::string_view text, std::size_t& position, char32_t& codePoint) {
    // The caller must keep `position` below the size. The cast to unsigned stops bytes from 0x80
    // up turning negative where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(position);
    if (lead < 0x80) {
        ++position;
        codePoint = lead;
        return true;
    }
    std::size_t length;
    // The smallest code point that needs this length; anything lower is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused at the end.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte (80 to BF) or a lead of F8 and above lands here.
        return false;
    }
    if (text.size() - position < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(position + i);
        if ((next & 0xC0) != 0x80) return false;
        // Six payload bits per continuation byte: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The lead byte test lets F5 to F7 through; they are caught here, since F5 alone already gives
    // at least 0x140000.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    position += length;
    return true;
}

std::size_t FirstMalformed(std::string_view text) {
    std::size_t position = 0;
    char32_t codePoint = 0;
    while (position < text.size()) {
        if (!DecodeOne(text, position, codePoint)) return position;
    }
    return Malformed;
}

[[noreturn]] void FailAt(std::size_t position) {
    throw FormatError("malformed UTF-8 at byte " + std::to_string(position));
}

}  // namespace

std::u16string Utf8::ToUtf16(std::string_view text) {
    std::u16string result;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    result.reserve(text.size());
    std::size_t position = 0;
    char32_t codePoint = 0;
    while (position < text.size()) {
        if (!DecodeOne(text, position, codePoint)) FailAt(position);
        if (codePoint < 0x10000) {
            result += static_cast<char16_t>(codePoint);
        } else {
            // Splits the 20-bit offset into two halves: U+1F600 gives 0xF600, so the units are
            // D83D and DE00.
            const char32_t offset = codePoint - 0x10000;
            result += static_cast<char16_t>(0xD800 + (offset >> 10));
            result += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return result;
}

std::string Utf8::FromUtf16(std::u16string_view text) {
    std::string result;
    // Only a starting size, exact for ASCII; other units take more bytes and let the string grow.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                throw FormatError("unpaired UTF-16 high surrogate at unit " + std::to_string(i));
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half is used up here, so the loop doesn't meet it again and report it as
            // unpaired.
            ++i;
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            throw FormatError("unpaired UTF-16 low surrogate at unit " + std::to_string(i));
        }
        if (codePoint < 0x80) {
            result += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            result += static_cast<char>(0xC0 | (codePoint >> 6));
            result += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            result += static_cast<char>(0xE0 | (codePoint >> 12));
            result += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (codePoint >> 18));
            result += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return result;
}

bool Utf8::IsValid(std::string_view text) { return FirstMalformed(text) == Malformed; }

void Utf8::Validate(std::string_view text) {
    const std::size_t position = FirstMalformed(text);
    if (position != Malformed) FailAt(position);
}

}  // namespace engine
