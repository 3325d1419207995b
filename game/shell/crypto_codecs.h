#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using Bytes = std::vector<std::uint8_t>;

// The stateless codecs of the save files and the content download. They keep no state, so the
// save writer calls them on its worker thread while the main thread may call them too.
class CryptoCodecs {
public:
    // The largest uncompressed size a trailer may claim: anything above is a corrupt input.
    static constexpr std::size_t MaxDecompressedSize = 256u * 1024u * 1024u;

    // LZ4 block (high compression, level 9) followed by the uncompressed length as 4
    // little-endian bytes.
    static Bytes Compress(const Bytes& bytes);
    // The inverse; FormatError when the trailer is impossible, above the cap, or the block does
    // not decode to exactly that length.
    static Bytes Decompress(const Bytes& bytes);

    // Downloaded content blob to document text: XOR every byte with the content key (in place),
    // decompress, UTF-8.
    static std::string GetSourceReferences(Bytes& bytes);
    // Document text to a content blob.
    static Bytes CryptSourceReferences(std::string_view text);

    // Text to text: UTF-8, LZ4, Base64, then every UTF-16 code unit XORed with the key's low
    // 16 bits; and the inverse.
    static std::string CryptSourceData(std::string_view text);
    static std::string GetSourceData(std::string_view text);

    static std::string Base64Encode(std::string_view text);
    static std::string Base64Decode(std::string_view text);

    // The MD5 digest of the text's UTF-8 bytes as lower-case hexadecimal.
    static std::string GetMd5Hash(std::string_view text);
};

}  // namespace game
