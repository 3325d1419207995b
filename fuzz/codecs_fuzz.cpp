// Corrupt blobs, saves and Base64 text fail with our errors, never crash or allocate wildly.
#include <cstdint>
#include <string_view>

#include "engine/base/errors.h"
#include "game/shell/crypto_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::Bytes bytes(data, data + size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try { (void)game::CryptoCodecs::Decompress(bytes); } catch (const engine::Error&) {}
    try {
        auto copy = bytes;
        (void)game::CryptoCodecs::GetSourceReferences(copy);
    } catch (const engine::Error&) {}
    try { (void)game::CryptoCodecs::GetSourceData(text); } catch (const engine::Error&) {}
    try { (void)game::CryptoCodecs::Base64Decode(text); } catch (const engine::Error&) {}
    return 0;
}
