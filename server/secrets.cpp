/*
 * Wraps OpenSSL for making random tokens, hashing text and comparing digests. Failures of the
 * generator or the hash are thrown, so a caller doesn't get a partial result.
 */
#include "server/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {

std::string Secrets::RandomToken(std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    // Zero bytes skip the generator and give an empty string.
    if (byteCount > 0 && RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the cryptographic random generator failed");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(byteCount * 2);
    for (unsigned char byte : bytes) {
        // High half first: 0xa7 becomes "a7".
        text.push_back(Hex[byte >> 4]);
        text.push_back(Hex[byte & 0x0F]);
    }
    // Unlike a plain memset, this wipe isn't optimised away.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

Digest Secrets::Sha256(std::string_view text) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

// An ordinary memcmp may stop at the first differing byte.
bool Secrets::ConstantTimeEquals(const Digest& a, const Digest& b) {
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
