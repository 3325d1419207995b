/*
 * Pins down the codecs that pack text. The base is a compressed block followed by its original
 * length in four bytes; a content blob is the same bytes XORed with the content key, and source
 * data is the block as Base64 with each UTF-16 unit XORed. Besides round trips, tests rebuild
 * these layers by hand, so a change made to both directions at once still shows. Input that cannot
 * be unpacked must end in a FormatError.
 */
#include "game/shell/crypto_codecs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/base/base64.h"
#include "engine/base/errors.h"
#include "engine/base/utf8.h"
#include "engine/json/json.h"
#include "game/shell/content_key.h"

namespace game {
namespace {

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Reads the last four bytes, lowest first. The input must hold at least four, or the subtraction
// wraps around.
std::uint32_t TrailerOf(const Bytes& bytes) {
    const std::size_t at = bytes.size() - 4;
    // The top byte is widened before its shift, because as a plain int a value of 0x80 or more
    // would reach the sign bit. Bytes 70 11 01 00 give 0x011170, which is 70000.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// The reverse of TrailerOf: each turn shifts the next higher byte down, and the cast keeps its
// eight bits.
void SetTrailer(Bytes& bytes, std::uint32_t length) {
    const std::size_t at = bytes.size() - 4;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated.
Bytes Noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// A small content-like document with non-ASCII text, so the blob's literals are not all ASCII.
const std::string Document =
    R"({"weapons":{"axe":{"type":"melee","damage":12,"range":1.5,"title":"Hache \u00e9","tags":["a","b"]},)"
    R"("bow":{"type":"ranged","damage":8,"range":22.25,"title":"\u5f13 \ud83c\udff9","tags":[]}},)"
    R"("names":["\u00c5sa","Bj\u00f6rn"]})";

std::string DocumentText() { return engine::Json::Write(engine::Json::ParseNode(Document)); }

TEST(CryptoCodecsTest, CompressRoundTripsAndEndsWithTheLittleEndianLength) {
    const Bytes cases[] = {
        {},
        {0x42},
        BytesOf("the same words, the same words, the same words, the same words"),
        Noise(70000, 1),      // incompressible, and a length needing three trailer bytes
        Bytes(1 << 20, 0),    // as compressible as a block gets
    };
    for (const auto& original : cases) {
        const Bytes compressed = CryptoCodecs::Compress(original);
        // Even empty input yields at least one block byte ahead of the four length bytes.
        ASSERT_GE(compressed.size(), 5u);
        EXPECT_EQ(TrailerOf(compressed), original.size());
        EXPECT_EQ(CryptoCodecs::Decompress(compressed), original) << original.size();
    }
    // This length has different values in its three low bytes, so a wrong byte order cannot pass.
    const Bytes compressed = CryptoCodecs::Compress(Noise(0x011170, 2));
    EXPECT_EQ(Bytes(compressed.end() - 4, compressed.end()), (Bytes{0x70, 0x11, 0x01, 0x00}));
}

TEST(CryptoCodecsTest, DecompressRefusesImpossibleInputWithAFormatError) {
    const Bytes text = BytesOf("a short save text, a short save text, a short save text");
    const Bytes good = CryptoCodecs::Compress(text);
    // Keeps the good block and changes only the length it claims.
    auto withTrailer = [&](std::uint32_t length) {
        Bytes bytes = good;
        SetTrailer(bytes, length);
        return bytes;
    };
    // The expected messages follow the stages of refusal: too short for a trailer, a claim above
    // the cap, a claim the block could not expand to, and last the decoding, which must produce
    // exactly the claimed length. The text has 55 bytes, so claims of 56 and 54 both fail.
    const std::pair<Bytes, std::string> cases[] = {
        {{}, "shorter than its 4-byte length trailer"},
        {{1, 2, 3}, "shorter than its 4-byte length trailer"},
        {{0, 0, 0, 0}, "does not decode"},  // no block at all
        {withTrailer(static_cast<std::uint32_t>(CryptoCodecs::MaxDecompressedSize) + 1), "above the limit"},
        {withTrailer(0xFFFFFFFFu), "above the limit"},
        {withTrailer(200u << 20), "cannot hold"},  // under the cap, but beyond what this block can expand to
        {withTrailer(static_cast<std::uint32_t>(text.size()) + 1), "does not decode"},
        {withTrailer(static_cast<std::uint32_t>(text.size()) - 1), "does not decode"},
        {withTrailer(0), "does not decode"},
    };
    for (const auto& [input, message] : cases) {
        try {
            CryptoCodecs::Decompress(input);
            // Reached only when nothing was thrown; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << testing::PrintToString(input);
        } catch (const engine::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(CryptoCodecsTest, DamagedBlocksFailCleanly) {
    const Bytes original = BytesOf(DocumentText());
    const Bytes compressed = CryptoCodecs::Compress(original);
    // In a cut copy of four bytes or more, the last four are taken for the length, and what stands
    // before them must not decode to that size.
    for (std::size_t size = 0; size < compressed.size(); ++size)
        EXPECT_THROW(CryptoCodecs::Decompress(Bytes(compressed.begin(), compressed.begin() + size)),
                     engine::FormatError)
            << "truncated to " << size;
    // A flipped bit inside a literal can still decode (the format carries no checksum); anything
    // else must be a FormatError, and nothing may read or write out of bounds.
    int refused = 0;
    for (std::size_t at = 0; at < compressed.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = compressed;
            damaged[at] ^= static_cast<std::uint8_t>(1 << bit);
            try {
                // Damage that still decodes may change the content but not the size, because the
                // decoder insists on the length in the trailer.
                EXPECT_EQ(CryptoCodecs::Decompress(damaged).size(), original.size());
            } catch (const engine::FormatError&) {
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
    // Flipping the lowest bit of the four trailer bytes moves the claimed length by 1, 256, 65536
    // or 16777216, and each such claim must be refused.
    for (std::size_t at = compressed.size() - 4; at < compressed.size(); ++at) {
        Bytes damaged = compressed;
        damaged[at] ^= 0x01;
        EXPECT_THROW(CryptoCodecs::Decompress(damaged), engine::FormatError) << "trailer byte " << at;
    }
}

TEST(CryptoCodecsTest, ContentBlobRoundTripsAndIsTheScrambledCompressedText) {
    const std::string text = DocumentText();
    Bytes blob = CryptoCodecs::CryptSourceReferences(text);

    Bytes expected = CryptoCodecs::Compress(BytesOf(text));
    for (auto& byte : expected) byte ^= ContentKeyByte;
    EXPECT_EQ(blob, expected);

    // Opens the blob once. XOR is its own inverse, so a second call on the same bytes would
    // scramble them again; whoever needs the blob later has to keep a copy.
    EXPECT_EQ(CryptoCodecs::GetSourceReferences(blob), text);
    // The key is applied to the caller's bytes in place.
    EXPECT_EQ(blob, CryptoCodecs::Compress(BytesOf(text)));
}

TEST(CryptoCodecsTest, ContentBlobOfAnotherKeyDoesNotOpen) {
    const std::string text = DocumentText();
    const Bytes compressed = CryptoCodecs::Compress(BytesOf(text));
    for (int key = 0; key < 256; ++key) {
        if (key == ContentKeyByte) continue;
        Bytes blob = compressed;
        // Once the reader applies the right key, each byte, trailer included, is still off by the
        // same nonzero value.
        for (auto& byte : blob) byte ^= static_cast<std::uint8_t>(key);
        try {
            const std::string decoded = CryptoCodecs::GetSourceReferences(blob);
            // A wrong key might by chance leave something that decodes; such text must at least
            // fail to parse as JSON.
            EXPECT_THROW(engine::Json::ParseNode(decoded), engine::Error) << "key " << key;
        } catch (const engine::FormatError&) {
        }
    }
}

TEST(CryptoCodecsTest, ContentBlobMustHoldUtf8) {
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it. The block itself
    // decompresses well, so the refusal comes from the text check. Writing checks too: 0xff never
    // occurs in UTF-8.
    Bytes blob = CryptoCodecs::Compress(Bytes{'{', '"', 0xC3, 0x28, '"', '}'});
    for (auto& byte : blob) byte ^= ContentKeyByte;
    EXPECT_THROW(CryptoCodecs::GetSourceReferences(blob), engine::FormatError);
    EXPECT_THROW(CryptoCodecs::CryptSourceReferences("\xff"), engine::FormatError);
}

TEST(CryptoCodecsTest, SourceDataRoundTripsThroughScrambledBase64) {
    // Covers empty text and characters of one, two, three and four UTF-8 bytes.
    const std::string cases[] = {"", "plain ascii", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", DocumentText()};
    for (const auto& text : cases) {
        const std::string scrambled = CryptoCodecs::CryptSourceData(text);
        EXPECT_EQ(CryptoCodecs::GetSourceData(scrambled), text);

        // Undo the steps by hand: unscramble the UTF-16 units, read Base64, decompress.
        std::u16string units = engine::Utf8::ToUtf16(scrambled);
        std::string base64;
        // The XOR is undone on UTF-16 units, not on UTF-8 bytes, since a scrambled character may
        // take more than one byte. The result is a Base64 character, so it fits a char.
        for (auto unit : units) base64 += static_cast<char>(unit ^ ContentKeyByte);
        EXPECT_EQ(CryptoCodecs::Decompress(engine::Base64::Decode(base64)), BytesOf(text));
    }
}

TEST(CryptoCodecsTest, SourceDataThatIsNotScrambledFails) {
    const std::string plainBase64 = engine::Base64::Encode(CryptoCodecs::Compress(BytesOf("text")));
    // Three ways to be wrong: Base64 that was never scrambled, a byte that is not UTF-8, and valid
    // UTF-8 that does not unscramble to a readable block.
    const std::string cases[] = {plainBase64, "\xff", "\xc3\xa9\xc3\xa9\xc3\xa9"};
    for (const auto& text : cases) EXPECT_THROW(CryptoCodecs::GetSourceData(text), engine::FormatError) << text;
}

TEST(CryptoCodecsTest, Base64OfText) {
    // Five bytes need one "=" of padding; text that lacks it is refused rather than completed.
    EXPECT_EQ(CryptoCodecs::Base64Encode("caf\xc3\xa9"), "Y2Fmw6k=");
    EXPECT_EQ(CryptoCodecs::Base64Decode("Y2Fmw6k="), "caf\xc3\xa9");
    EXPECT_THROW(CryptoCodecs::Base64Decode("Y2Fmw6k"), engine::FormatError);
    EXPECT_THROW(CryptoCodecs::Base64Decode("w8M="), engine::FormatError);  // bytes that are not UTF-8
}

TEST(CryptoCodecsTest, Md5OfKnownTexts) {
    // Digests are lower-case hex over the UTF-8 bytes, so the last case hashes two bytes for one
    // character.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(CryptoCodecs::GetMd5Hash(text), digest) << text;
}

}  // namespace
}  // namespace game
