/*
 * Packs text and bytes for storage and download and unpacks them again. Compress writes an LZ4
 * block plus a length trailer, and Decompress checks that trailer before it allocates or decodes.
 * The two SourceReferences methods XOR the packed bytes directly, while the two SourceData methods
 * go through Base64 so that the result stays text. Both pairs validate the plain text as UTF-8
 * when packing and when unpacking, and bad input ends in an exception.
 */
#include "game/shell/crypto_codecs.h"

#include <lz4.h>
#include <lz4hc.h>

#include <climits>
#include <span>

#include "engine/base/base64.h"
#include "engine/base/errors.h"
#include "engine/base/md5.h"
#include "engine/base/utf8.h"
#include "game/shell/content_key.h"

namespace game {
namespace {

constexpr int CompressionLevel = 9;
constexpr std::size_t TrailerSize = 4;
// One byte of an LZ4 block never expands to more than 255 bytes, so a trailer claiming more is
// corrupt whatever the block holds; checking this first keeps a damaged trailer from allocating.
constexpr std::size_t MaxExpansion = 255;

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string ToText(const Bytes& bytes) {
    std::string text(bytes.begin(), bytes.end());
    engine::Utf8::Validate(text);
    return text;
}

}  // namespace

Bytes CryptoCodecs::Compress(const Bytes& bytes) {
    // The cap keeps the size within int, which LZ4 takes, and means that Compress never writes a
    // length Decompress would refuse as too large.
    if (bytes.size() > MaxDecompressedSize)
        throw engine::ArgumentOutOfRangeError("cannot compress " + std::to_string(bytes.size()) +
                                              " bytes: the limit is " + std::to_string(MaxDecompressedSize));
    const int size = static_cast<int>(bytes.size());
    // Sized for LZ4's worst case, so that data which does not shrink still fits; the unused part
    // is cut off below.
    Bytes result(static_cast<std::size_t>(LZ4_compressBound(size)) + TrailerSize);
    const int written = LZ4_compress_HC(reinterpret_cast<const char*>(bytes.data()),
                                        reinterpret_cast<char*>(result.data()), size,
                                        static_cast<int>(result.size() - TrailerSize), CompressionLevel);
    if (written <= 0) throw engine::InvalidOperationError("LZ4 compression failed");
    result.resize(static_cast<std::size_t>(written) + TrailerSize);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Lowest byte first: a length of 300 (0x12C) is written as 2C 01 00 00.
    for (std::size_t i = 0; i < TrailerSize; ++i)
        result[static_cast<std::size_t>(written) + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return result;
}

Bytes CryptoCodecs::Decompress(const Bytes& bytes) {
    if (bytes.size() < TrailerSize)
        throw engine::FormatError("compressed data of " + std::to_string(bytes.size()) +
                                  " bytes is shorter than its 4-byte length trailer");
    const std::size_t blockSize = bytes.size() - TrailerSize;
    std::uint32_t claimed = 0;
    for (std::size_t i = 0; i < TrailerSize; ++i) claimed |= std::uint32_t{bytes[blockSize + i]} << (8 * i);
    const std::size_t length = claimed;
    if (length > MaxDecompressedSize)
        throw engine::FormatError("compressed data claims " + std::to_string(length) + " bytes, above the limit of " +
                                  std::to_string(MaxDecompressedSize));
    // A 10-byte block can claim at most 2550 bytes. The INT_MAX test is needed because the block
    // size is cast to int for LZ4 below.
    if (blockSize > static_cast<std::size_t>(INT_MAX) || length > blockSize * MaxExpansion)
        throw engine::FormatError("compressed block of " + std::to_string(blockSize) + " bytes cannot hold the " +
                                  std::to_string(length) + " bytes its trailer claims");

    // One spare byte keeps the buffer's pointer valid for an empty result.
    Bytes result(length + 1);
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(bytes.data()),
                                            reinterpret_cast<char*>(result.data()), static_cast<int>(blockSize),
                                            static_cast<int>(length));
    // A count of 0 is right for empty data, so only a negative result or a count other than the
    // claimed length is an error.
    if (decoded < 0 || static_cast<std::size_t>(decoded) != length)
        throw engine::FormatError("compressed block does not decode to the " + std::to_string(length) +
                                  " bytes its trailer claims");
    result.resize(length);
    return result;
}

std::string CryptoCodecs::GetSourceReferences(Bytes& bytes) {
    // The caller's buffer stays altered: afterwards it holds the compressed form, and a second
    // call on it would XOR it back to the scrambled one.
    for (auto& byte : bytes) byte ^= ContentKeyByte;
    return ToText(Decompress(bytes));
}

Bytes CryptoCodecs::CryptSourceReferences(std::string_view text) {
    engine::Utf8::Validate(text);
    Bytes bytes = Compress(ToBytes(text));
    for (auto& byte : bytes) byte ^= ContentKeyByte;
    return bytes;
}

// Base64 characters are below 0x80 and the key byte has its top bit set, so each scrambled unit
// falls between 0x80 and 0xFF: never a surrogate, and always convertible to UTF-8.
std::string CryptoCodecs::CryptSourceData(std::string_view text) {
    engine::Utf8::Validate(text);
    std::u16string units = engine::Utf8::ToUtf16(engine::Base64::Encode(Compress(ToBytes(text))));
    for (auto& unit : units) unit ^= static_cast<char16_t>(ContentKeyByte);
    return engine::Utf8::FromUtf16(units);
}

std::string CryptoCodecs::GetSourceData(std::string_view text) {
    // XOR is its own inverse, so the same key restores the Base64 characters. Plain ASCII that was
    // never scrambled turns into units of 0x80 or more and is refused below.
    std::u16string units = engine::Utf8::ToUtf16(text);
    std::string base64;
    base64.reserve(units.size());
    for (auto unit : units) {
        const char16_t plain = unit ^ static_cast<char16_t>(ContentKeyByte);
        // Anything outside ASCII cannot be one of the Base64 characters this was made from.
        if (plain >= 0x80) throw engine::FormatError("scrambled text does not hide Base64 text");
        base64 += static_cast<char>(plain);
    }
    return ToText(Decompress(engine::Base64::Decode(base64)));
}

std::string CryptoCodecs::Base64Encode(std::string_view text) { return engine::Base64::Encode(text); }

// Decoded bytes that are not valid UTF-8 throw, so this is for text and not for binary data.
std::string CryptoCodecs::Base64Decode(std::string_view text) { return ToText(engine::Base64::Decode(text)); }

std::string CryptoCodecs::GetMd5Hash(std::string_view text) { return engine::Md5::HexDigest(text); }

}  // namespace game
