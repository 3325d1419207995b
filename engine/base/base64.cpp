/*
 * Converts bytes to Base64 text and back, three bytes to four characters. Encode works on whole
 * groups and then pads the remainder, while Decode feeds six bits per character into a small
 * accumulator. Both rest on Alphabet, from which the decode table is built at compile time.
 */
#include "engine/base/base64.h"

#include <array>

#include "engine/base/errors.h"

namespace engine {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Marks characters outside the alphabet; it cannot clash with a real value, as those end at 63.
constexpr std::uint8_t Invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(Invalid);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr auto DecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu".
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += Alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: a lone "M" gives 19 and 16, so "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += rest == 2 ? Alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw FormatError("Base64 text of length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::size_t padding = 0;
    // The length check guarantees at least four characters here, so size - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t dataLength = text.size() - padding;
    std::uint32_t group = 0;
    std::size_t bits = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        // '=' is not in the table, so one left inside the data part is rejected like any other
        // foreign character.
        const std::uint8_t value = DecodeTable[static_cast<unsigned char>(text[i])];
        if (value == Invalid)
            throw FormatError("Base64 text has an invalid character at position " + std::to_string(i));
        group = (group << 6) | value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
            // Keeps just the bits not yet written out, 4, 2 or 0 of them. Those left at the end
            // are dropped: "TQ==" yields 77 and leaves four bits.
            group &= (1u << bits) - 1;
        }
    }
    return bytes;
}

}  // namespace engine
