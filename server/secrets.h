#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

using Digest = std::array<std::uint8_t, 32>;

// Credentials leave the server once, in the reply that creates them; the store keeps digests only.
class Secrets {
public:
    // Lower-case hexadecimal of byteCount bytes from the operating system's cryptographic generator;
    // std::runtime_error when the generator is unavailable (never a weaker fallback).
    static std::string RandomToken(std::size_t byteCount = 16);

    static Digest Sha256(std::string_view text);

    // Runs in time that depends on the lengths only, so a guessed token learns nothing from timing.
    static bool ConstantTimeEquals(const Digest& a, const Digest& b);
};

}  // namespace server
