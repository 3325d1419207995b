/*
 * Hashes bytes with OpenSSL's MD5 and spells the digest as hexadecimal text; the text overload
 * hashes the characters' raw bytes.
 */
#include "engine/base/md5.h"

#include <openssl/evp.h>

#include "engine/base/errors.h"

namespace engine {

std::string Md5::HexDigest(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw InvalidOperationError("MD5 digest is not available");
    constexpr std::string_view Hex = "0123456789abcdef";
    std::string text;
    // OpenSSL reports 16 bytes for MD5, giving 32 digits.
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half comes first, so byte 0xAF becomes "af".
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 15];
    }
    return text;
}

std::string Md5::HexDigest(std::string_view text) {
    return HexDigest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
