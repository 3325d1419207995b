/*
 * Builds textures from a size, raw RGBA bytes, a PNG file or a single colour, and lets their
 * sampling modes and pixels be changed later. The constructors of Texture2D and RenderTexture run
 * CheckSize, so a finished texture is 1 to 16384 pixels on a side. Setters store the new state
 * first and then call Touch(); setting the filter or wrap mode to its present value skips that
 * call.
 */
#include "engine/render/resources/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"

namespace engine {

namespace {

void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw ArgumentOutOfRangeError("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                      " out of range");
}

// Clamping comes first, so a channel of 1.5 becomes 255 instead of wrapping. With the default
// rounding mode 0.5 gives 127.5 and then 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void Texture::SetFilter(FilterMode filter) {
    if (filter != _filter) {
        _filter = filter;
        Touch();
    }
}

void Texture::SetWrap(TextureWrapMode wrap) {
    if (wrap != _wrap) {
        _wrap = wrap;
        Touch();
    }
}

Texture2D::Texture2D(int width, int height, FilterMode filter) : Texture(filter) {
    CheckSize(width, height);
    _image = RasterImage(width, height);
}

Texture2D::Texture2D(RasterImage image, FilterMode filter) : Texture(filter) {
    CheckSize(image.width, image.height);
    // A 2x3 image must hold 24 bytes. SetPixel checks its coordinates against width and height
    // only, so a shorter buffer would let it write past the end.
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        throw ArgumentOutOfRangeError("The image's pixel count does not match its size");
    _image = std::move(image);
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    CheckSize(width, height);
    return std::make_shared<Texture2D>(RasterImage(width, height, std::move(rgba)));
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& path) {
    auto texture = std::make_shared<Texture2D>(RasterImage::ReadPng(path));
    texture->name = path.stem().string();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Solid(Color color, int width, int height) {
    // Checked before the buffer is sized: a negative side cast to size_t would ask for an enormous
    // allocation.
    CheckSize(width, height);
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgba[i % 4];
    return std::make_shared<Texture2D>(RasterImage(width, height, std::move(pixels)));
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != _image.pixels.size())
        throw ArgumentOutOfRangeError("Texture pixels hold " + std::to_string(rgba.size()) + " bytes, expected " +
                                      std::to_string(_image.pixels.size()));
    _image.pixels = std::move(rgba);
    Touch();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _image.width || y >= _image.height)
        throw ArgumentOutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                      ") outside the texture");
    // Rows are stored one after another, four bytes a pixel: in a texture 4 wide, pixel (2, 1)
    // starts at byte (4 + 2) * 4 = 24.
    auto* p = &_image.pixels[(static_cast<std::size_t>(y) * _image.width + x) * 4];
    p[0] = ToByte(color.r), p[1] = ToByte(color.g), p[2] = ToByte(color.b), p[3] = ToByte(color.a);
    Touch();
}

RenderTexture::RenderTexture(int width, int height, bool depth, FilterMode filter)
    : Texture(filter), _width(width), _height(height), _depth(depth) {
    CheckSize(width, height);
}

}  // namespace engine
