/*
 * Tests writing and reading of PNG files apart from each other, since a mistake made the same way
 * on both sides would not show in a round trip. What PngCodec::Encode produces is cut into chunks
 * and checked against a CRC computed here, while PngCodec::Decode gets embedded files and its
 * pixels are compared with simple formulas. Damaged copies of a small encoded image then have to
 * be refused with a FormatError, and the last test goes through the disk with RasterImage.
 */
#include <gtest/gtest.h>


#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/render/png/image.h"
#include "engine/render/png/png_codec.h"
#include "tests/support/temp_path.h"

using namespace engine;

namespace {

// Written by an independent encoder (zlib at level 9): fixed and dynamic Huffman blocks, every
// scanline filter, a palette with transparency and grey with alpha.
const std::vector<std::uint8_t> Rgb5x4 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0xc9, 0x51, 0x62,
    0x17, 0x00, 0x00, 0x00, 0x3b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x60, 0x30,
    0x42, 0x42, 0x4c, 0x0c, 0x36, 0x0c, 0x0c, 0x36, 0xbc, 0x0c, 0x36, 0x52, 0x0c, 0x36, 0xea, 0x0c,
    0x36, 0x26, 0xcc, 0x0c, 0x51, 0x0c, 0x92, 0x72, 0x22, 0x92, 0x72, 0x52, 0x92, 0x72, 0x8a, 0x92,
    0x72, 0xea, 0x2c, 0x20, 0x79, 0x06, 0x5e, 0x06, 0x06, 0x29, 0x06, 0x06, 0x75, 0x20, 0x02, 0x00,
    0x9b, 0x16, 0x04, 0xde, 0x9b, 0x9d, 0x8d, 0x70, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> Palette3x2 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0xaa, 0xaa, 0x96,
    0x28, 0x00, 0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00,
    0x00, 0xff, 0x2d, 0x4a, 0xcd, 0x8a, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x80,
    0x08, 0x0f, 0xb3, 0x6a, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60,
    0x60, 0x64, 0x62, 0x60, 0x62, 0x64, 0x00, 0x00, 0x00, 0x20, 0x00, 0x07, 0xf5, 0x2a, 0xdf, 0x2f,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> GreyAlpha2x2 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x04, 0x00, 0x00, 0x00, 0xd8, 0xbf, 0xc5,
    0xaf, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xe0, 0xfa, 0x2f, 0xd2,
    0xc0, 0xc4, 0xca, 0xc0, 0xca, 0x00, 0x00, 0x0c, 0x10, 0x01, 0xaa, 0xc4, 0x82, 0xde, 0x13, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

const std::vector<std::uint8_t> Rgba64 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x08, 0x06, 0x00, 0x00, 0x00, 0xaa, 0x69, 0x71,
    0xde, 0x00, 0x00, 0x00, 0xe0, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0xed, 0xda, 0x41, 0x0a, 0xc2,
    0x30, 0x10, 0x40, 0xd1, 0x40, 0x42, 0x2f, 0xe6, 0x51, 0x3d, 0x92, 0xc7, 0xf0, 0x00, 0x5d, 0x89,
    0x46, 0xa8, 0x10, 0xb4, 0xd4, 0x82, 0x4a, 0x6c, 0xe7, 0x2d, 0x86, 0x74, 0x08, 0x21, 0x30, 0xa4,
    0x3f, 0x9f, 0x21, 0x25, 0xa5, 0x74, 0x2d, 0x29, 0xa7, 0xb8, 0x51, 0x72, 0xad, 0xc1, 0xa5, 0xc6,
    0x10, 0x72, 0x9c, 0x0a, 0x70, 0x4f, 0xc6, 0x1a, 0x79, 0x8a, 0x38, 0x79, 0x73, 0x02, 0x62, 0x8e,
    0xcd, 0x09, 0x78, 0x54, 0xe7, 0xdc, 0x7c, 0xb7, 0x15, 0xdb, 0xe7, 0xfc, 0x0c, 0x03, 0x62, 0xe5,
    0x18, 0x80, 0x01, 0x2f, 0x0c, 0x78, 0x8e, 0xd3, 0xc2, 0xdc, 0xdc, 0x3f, 0xb6, 0xad, 0xf5, 0x2b,
    0x3c, 0x60, 0xdf, 0xf3, 0x18, 0x80, 0x01, 0x3c, 0x80, 0x07, 0x60, 0x00, 0x06, 0x2c, 0xde, 0xa3,
    0xef, 0xe2, 0xf8, 0xc1, 0xda, 0x35, 0xf7, 0xf8, 0x6f, 0xf7, 0xff, 0x42, 0x3f, 0x60, 0xdb, 0xeb,
    0x31, 0x00, 0x03, 0x78, 0x00, 0x0f, 0xc0, 0x00, 0x0c, 0xd0, 0x0f, 0xd0, 0x0f, 0xc0, 0x00, 0x0c,
    0xe0, 0x01, 0x3c, 0x00, 0x03, 0x30, 0xa0, 0x4b, 0x1c, 0x3a, 0xee, 0xfd, 0x17, 0xef, 0x03, 0xfa,
    0xee, 0x8f, 0x01, 0x18, 0xc0, 0x03, 0x78, 0x00, 0x06, 0x60, 0x80, 0x7e, 0x80, 0x7e, 0x00, 0x06,
    0x60, 0x00, 0x0f, 0xe0, 0x01, 0x18, 0x80, 0x01, 0xde, 0x07, 0x78, 0x1f, 0x80, 0x01, 0x18, 0xc0,
    0x03, 0x78, 0x00, 0x06, 0xf0, 0x00, 0xfd, 0x00, 0xfd, 0x00, 0x0c, 0xe0, 0x01, 0x3c, 0x80, 0x07,
    0x60, 0x40, 0x84, 0xf1, 0x06, 0x36, 0x47, 0x61, 0xfe, 0x92, 0x59, 0x42, 0x3a, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// PNG stores numbers with the highest byte first: the bytes 0, 0, 0, 13 give 13. Each byte is
// widened before the shift, since a shift by 24 could reach the sign bit of an int. The caller
// makes sure that at + 3 lies inside the data.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    std::uint32_t crc;
};

// Splits a PNG file into its chunks. Each one is a length, a type of four letters, the data and a
// CRC, and the length counts only the data. For the header, with at = 8 and length 13, the data
// runs from 16 to 28, the CRC starts at 29 and the next chunk at 33.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // 12 bytes are the length, type and CRC, which even a chunk without data such as IEND has.
    while (at + 12 <= png.size()) {
        const auto length = ReadU32(png, at);
        Chunk c;
        c.type.assign(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        c.data.assign(png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + length));
        c.crc = ReadU32(png, at + 8 + length);
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    // Bytes left over after the last chunk fail here. ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    EXPECT_EQ(at, png.size());
    return chunks;
}

// The standard CRC-32 of PNG chunks, written out here so that the test trusts no code under test.
std::uint32_t ChunkCrc(const std::string& type, const std::vector<std::uint8_t>& data) {
    // Starts with all bits set and is inverted at the end, as the standard demands; without these
    // steps the results would not match the stored ones.
    std::uint32_t crc = 0xffffffffu;
    auto feed = [&](std::uint8_t byte) {
        crc ^= byte;
        // Takes the byte's bits from the lowest up: the register moves right by one, and the
        // polynomial is mixed in whenever a 1 falls out.
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    };
    for (char c : type) feed(static_cast<std::uint8_t>(c));
    for (auto byte : data) feed(byte);
    return crc ^ 0xffffffffu;
}

// Gives each channel its own formula, so that swapped channels, rows or columns show up in a
// comparison. The casts keep the low byte: at x = 37 red is 259, stored as 3, and at x = 256 alpha
// is -1, stored as 255.
RasterImage Pattern(int width, int height) {
    RasterImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7), p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>(x ^ y), p[3] = static_cast<std::uint8_t>(255 - x);
        }
    return image;
}

}  // namespace

TEST(PngWriterTest, WritesAValidCompressedRgbaFile) {
    // 2x2: red, green / blue, half-transparent white.
    const RasterImage image(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    const auto png = PngCodec::Encode(image);

    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    const auto chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    // Width 2 and height 2 in four bytes each, then 8 bits per channel and colour type 6, which is
    // RGB with alpha. The zeros are the compression, the filter method and no interlacing.
    EXPECT_EQ(chunks.front().data, (std::vector<std::uint8_t>{0, 0, 0, 2, 0, 0, 0, 2, 8, 6, 0, 0, 0}));
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_EQ(chunks.back().crc, 0xAE426082u);  // the CRC every IEND carries
    for (const auto& c : chunks) EXPECT_EQ(ChunkCrc(c.type, c.data), c.crc) << c.type;
    EXPECT_EQ(PngCodec::Decode(png).pixels, image.pixels);
}

TEST(PngWriterTest, ScreenshotSizedImagesAreCompressedAndRoundTrip) {
    // A frame of flat colour with a little pattern, as a screenshot of the lobby is.
    RasterImage image(1280, 720);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            auto* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            // The integer division makes eight bands of 90 rows with green at 0, 30, up to 210,
            // and the blue channel splits the picture at x = 640.
            p[0] = 40, p[1] = static_cast<std::uint8_t>(y / 90 * 30), p[2] = x < 640 ? 200 : 90, p[3] = 255;
        }
    const auto png = PngCodec::Encode(image);
    // The raw pixels take 1280 * 720 * 4 = 3686400 bytes, so the limit is 184320.
    EXPECT_LT(png.size(), image.pixels.size() / 20) << "written without compression";
    const auto decoded = PngCodec::Decode(png);
    EXPECT_EQ(decoded.width, 1280);
    EXPECT_EQ(decoded.height, 720);
    EXPECT_EQ(decoded.pixels, image.pixels);

    const auto pattern = Pattern(300, 100);
    EXPECT_EQ(PngCodec::Decode(PngCodec::Encode(pattern)).pixels, pattern.pixels);
}

TEST(PngWriterTest, RejectsImagesWithoutPixelsOrWithTheWrongCount) {
    EXPECT_THROW(PngCodec::Encode(RasterImage()), ArgumentOutOfRangeError);
    RasterImage wrong(2, 2);
    // Leaves 15 bytes where 2 * 2 * 4 = 16 are needed.
    wrong.pixels.pop_back();
    EXPECT_THROW(PngCodec::Encode(wrong), ArgumentOutOfRangeError);
}

TEST(PngReaderTest, ReadsFilesOfAnotherEncoder) {
    {
        const auto image = PngCodec::Decode(Rgb5x4);
        ASSERT_EQ(image.width, 5);
        ASSERT_EQ(image.height, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // PixelAt packs red into the highest byte and alpha into the lowest. At (2, 1) the
                // formula gives 100, 60, 26 and 255, that is 0x643C1AFF.
                const std::uint32_t expected = (std::uint32_t((x * 50) & 255) << 24) |
                                               (std::uint32_t((y * 60) & 255) << 16) |
                                               (std::uint32_t((x * y * 13) & 255) << 8) | 255u;
                EXPECT_EQ(image.PixelAt(x, y), expected) << x << "," << y;
            }
    }
    {
        const auto image = PngCodec::Decode(Palette3x2);
        EXPECT_EQ(image.PixelAt(0, 0), 0xFF0000FFu);
        EXPECT_EQ(image.PixelAt(1, 0), 0x00FF0080u);
        EXPECT_EQ(image.PixelAt(2, 0), 0x0000FFFFu);  // past tRNS: opaque
        EXPECT_EQ(image.PixelAt(0, 1), 0x0000FFFFu);
    }
    {
        const auto image = PngCodec::Decode(GreyAlpha2x2);
        EXPECT_EQ(image.PixelAt(0, 0), 0x0A0A0AFFu);
        // One grey value fills all three colour channels: 0x14 with alpha 0x80 becomes 0x14141480.
        EXPECT_EQ(image.PixelAt(1, 0), 0x14141480u);
        EXPECT_EQ(image.PixelAt(0, 1), 0x0F0F0FFFu);  // "up" filter
        EXPECT_EQ(image.PixelAt(1, 1), 0x19191980u);
    }
    {
        const auto image = PngCodec::Decode(Rgba64);
        for (int y = 0; y < 64; y += 9)
            for (int x = 0; x < 64; x += 7) {
                const std::uint32_t expected = (std::uint32_t((x * 4) & 255) << 24) |
                                               (std::uint32_t((y * 4) & 255) << 16) |
                                               (std::uint32_t(((x ^ y) * 3) & 255) << 8) | 255u;
                EXPECT_EQ(image.PixelAt(x, y), expected) << x << "," << y;
            }
    }
}

// The colour type and depth patched in IHDR, with its CRC made good again.
std::vector<std::uint8_t> WithHeader(std::vector<std::uint8_t> png, std::size_t at, std::uint8_t value) {
    png.at(at) = value;
    // The 13 bytes of header data, from 16 to 28; the CRC follows at 29. Without a new CRC the
    // reader could stop at the mismatch and never judge the patched value.
    const std::vector<std::uint8_t> data(png.begin() + 16, png.begin() + 29);
    const auto crc = ChunkCrc("IHDR", data);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(PngReaderTest, RejectsBrokenFilesWithAFormatError) {
    const auto good = PngCodec::Encode(Pattern(4, 4));
    const auto patched = [&](std::size_t at, std::uint8_t value) {
        auto copy = good;
        copy.at(at) = value;
        return copy;
    };
    // IHDR starts at 8: length, "IHDR", width(4) height(4) depth colour compression filter interlace.
    const std::size_t widthAt = 16, depthAt = 24, colourAt = 25;
    // The end chunk takes 12 bytes and the CRC before it 4, so the cut also removes the last 4
    // bytes of image data.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 20);
    auto pixelData = good;
    pixelData.at(good.size() - 12 - 6) ^= 0x55;  // inside the compressed image data

    // The files are broken in different places, yet the caller has to see one type of error. Byte
    // 20 belongs to the height, and its CRC is left as it was; the width is 4, so clearing its two
    // low bytes makes it zero; and 33 bytes are the signature plus the whole header chunk.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"signature", patched(1, 'X')},
        {"header crc", patched(20, 0x77)},
        {"truncated", truncated},
        {"depth 7", WithHeader(good, depthAt, 7)},
        {"colour type 5", WithHeader(good, colourAt, 5)},
        {"zero width", WithHeader(WithHeader(good, widthAt + 2, 0), widthAt + 3, 0)},
        {"damaged data", pixelData},
        {"no image data", std::vector<std::uint8_t>(good.begin(), good.begin() + 33)},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(PngCodec::Decode(bytes), FormatError) << name;
}

TEST(PngReaderTest, RefusesAHugeDeclaredSizeBeforeReadingThePixels) {
    auto huge = PngCodec::Encode(Pattern(4, 4));
    // The width bytes 0, 0, 0, 4 become 0, 1, 0, 4, which is 65536 + 4.
    huge = WithHeader(huge, 16 + 1, 0x01);  // width 65540: far past the limit
    // Written out instead of EXPECT_THROW because the message is checked too. An exception of
    // another type, such as a failed allocation, is not caught here and fails the test.
    try {
        PngCodec::Decode(huge);
        ADD_FAILURE() << "read";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("65540"), std::string::npos) << e.what();
    }
}

TEST(ImageFileTest, WritesAndReadsBackAPngFile) {
    const auto folder = test_support::ProcessTempPath("render_png");
    std::filesystem::create_directories(folder);
    const auto path = folder / "shot.png";
    const auto image = Pattern(17, 9);
    image.WritePng(path);
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png.tmp"));
    EXPECT_EQ(RasterImage::ReadPng(path).pixels, image.pixels);

    // An absent file is told apart from a damaged one by the error type.
    EXPECT_THROW(RasterImage::ReadPng(folder / "missing.png"), KeyNotFoundError);
    // Writing does not create the folders on the way.
    EXPECT_THROW(image.WritePng(folder / "no" / "such" / "folder.png"), InvalidOperationError);
    std::filesystem::remove_all(folder);
}
