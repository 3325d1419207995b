#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/png/image.h"
#include "engine/render/resources/render_resource.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// Anything a material can sample: a texture with pixels of our own, or a render target.
class Texture : public RenderResource {
public:
    std::string name;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);
    TextureWrapMode Wrap() const { return _wrap; }
    void SetWrap(TextureWrapMode wrap);

protected:
    explicit Texture(FilterMode filter) : _filter(filter) {}

private:
    FilterMode _filter;
    TextureWrapMode _wrap = TextureWrapMode::Clamp;
};

class Texture2D : public Texture {
public:
    // Transparent black pixels.
    Texture2D(int width, int height, FilterMode filter = FilterMode::Bilinear);
    explicit Texture2D(RasterImage image, FilterMode filter = FilterMode::Bilinear);

    static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // PNG files only; a missing file throws KeyNotFoundError, a broken one FormatError.
    static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& path);
    static std::shared_ptr<Texture2D> Solid(Color color, int width = 1, int height = 1);

    int Width() const override { return _image.width; }
    int Height() const override { return _image.height; }

    const RasterImage& GetImage() const { return _image; }
    // Replacing the pixels keeps the size; a different count throws ArgumentOutOfRangeError.
    void SetPixels(std::vector<std::uint8_t> rgba);
    void SetPixel(int x, int y, Color color);  // y from the top row

private:
    RasterImage _image;
};

// A colour target of RGBA8 with an optional depth buffer; drawn into, then sampled or read back.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depth = true, FilterMode filter = FilterMode::Bilinear);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    bool HasDepth() const { return _depth; }

private:
    int _width;
    int _height;
    bool _depth;
};

}  // namespace engine
