#include "engine/render/png/png_codec.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/base/errors.h"
#include "engine/render/png/inflate.h"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t MaxStoredBlock = 65535;

const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(std::span(out).subspan(typeAt)));
}

[[noreturn]] void Bad(const std::string& what) { throw FormatError("Invalid PNG: " + what); }

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    const auto& table = CrcTable();
    std::uint32_t c = crc ^ 0xffffffffu;
    for (auto byte : bytes)
        c = table[(c ^ byte) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::vector<std::uint8_t> PngCodec::Encode(const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > MaxDimension || image.height > MaxDimension)
        throw ArgumentOutOfRangeError("PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                                      " out of range");
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.pixels.size() != rowBytes * image.height)
        throw ArgumentOutOfRangeError("Image pixel count does not match its size");

    // Scanlines, each behind filter type 0.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }

    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    zlib.reserve(raw.size() + raw.size() / MaxStoredBlock * 5 + 16);
    std::size_t at = 0;
    do {
        const std::size_t len = std::min(MaxStoredBlock, raw.size() - at);
        const bool last = at + len == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(len));
        zlib.push_back(static_cast<std::uint8_t>(len >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~len));
        zlib.push_back(static_cast<std::uint8_t>(~len >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    PutU32(zlib, Adler32(raw));

    std::vector<std::uint8_t> out(Signature.begin(), Signature.end());
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

Image PngCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < Signature.size() || !std::equal(Signature.begin(), Signature.end(), bytes.begin()))
        Bad("missing signature");

    std::uint32_t width = 0, height = 0;
    int colourType = -1;
    std::vector<std::uint8_t> idat, palette, transparency;
    bool ended = false;
    std::size_t at = Signature.size();
    while (!ended) {
        if (at + 12 > bytes.size())
            Bad("truncated chunk");
        const std::uint32_t length = GetU32(bytes, at);
        if (length > bytes.size() - at - 12)
            Bad("truncated chunk");
        const auto typeAndData = bytes.subspan(at + 4, length + 4);
        const auto data = typeAndData.subspan(4);
        if (Crc32(typeAndData) != GetU32(bytes, at + 8 + length))
            Bad("chunk CRC mismatch");
        const std::string type(typeAndData.begin(), typeAndData.begin() + 4);
        at += 12 + length;

        if (type == "IHDR") {
            if (length != 13 || colourType >= 0)
                Bad("bad IHDR");
            width = GetU32(data, 0);
            height = GetU32(data, 4);
            const int depth = data[8];
            colourType = data[9];
            if (width == 0 || height == 0 || width > MaxDimension || height > MaxDimension)
                Bad("size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
            if (depth != 8 || (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 &&
                               colourType != 6))
                Bad("unsupported bit depth " + std::to_string(depth) + " or colour type " +
                    std::to_string(colourType));
            if (data[10] != 0 || data[11] != 0)
                Bad("unknown compression or filter method");
            if (data[12] != 0)
                Bad("interlaced images are not supported");
        } else if (colourType < 0) {
            Bad("IHDR is not the first chunk");
        } else if (type == "PLTE") {
            if (length % 3 != 0 || length == 0 || length > 768)
                Bad("bad palette");
            palette.assign(data.begin(), data.end());
        } else if (type == "tRNS") {
            transparency.assign(data.begin(), data.end());
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            Bad("unknown critical chunk " + type);
        }
    }
    if (idat.empty())
        Bad("no image data");
    if (colourType == 3 && palette.empty())
        Bad("palette image without palette");

    static constexpr std::array<int, 7> channelsOf = {1, 0, 3, 1, 2, 0, 4};
    const int channels = channelsOf[colourType];
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    const std::size_t expected = (stride + 1) * height;
    const auto raw = Inflate::Zlib(idat, expected);
    if (raw.size() != expected)
        Bad("image data is shorter than the image");

    // Undo the scanline filters in place, into rows without their filter bytes.
    std::vector<std::uint8_t> samples(stride * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &samples[y * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= static_cast<std::size_t>(channels)) ? up[i - channels] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = Paeth(a, b, c); break;
                default: Bad("unknown filter type " + std::to_string(filter));
            }
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }

    Image image(static_cast<int>(width), static_cast<int>(height));
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t p = 0; p < count; ++p) {
        std::uint8_t* o = &image.pixels[p * 4];
        const std::uint8_t* s = &samples[p * channels];
        switch (colourType) {
            case 0:
                o[0] = o[1] = o[2] = s[0];
                o[3] = (transparency.size() >= 2 && transparency[1] == s[0] && transparency[0] == 0) ? 0 : 255;
                break;
            case 2:
                o[0] = s[0], o[1] = s[1], o[2] = s[2];
                o[3] = (transparency.size() >= 6 && transparency[1] == s[0] && transparency[3] == s[1] &&
                        transparency[5] == s[2] && transparency[0] == 0 && transparency[2] == 0 &&
                        transparency[4] == 0)
                           ? 0
                           : 255;
                break;
            case 3: {
                const std::size_t index = s[0];
                if (index * 3 + 2 >= palette.size())
                    Bad("palette index out of range");
                o[0] = palette[index * 3], o[1] = palette[index * 3 + 1], o[2] = palette[index * 3 + 2];
                o[3] = index < transparency.size() ? transparency[index] : 255;
                break;
            }
            case 4: o[0] = o[1] = o[2] = s[0], o[3] = s[1]; break;
            default: o[0] = s[0], o[1] = s[1], o[2] = s[2], o[3] = s[3]; break;
        }
    }
    return image;
}

}  // namespace engine
