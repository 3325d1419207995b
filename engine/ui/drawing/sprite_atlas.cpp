/*
 * Builds sprite atlases, either from a JSON sidecar describing a ready-made texture or by packing
 * a folder of PNG files, and finds sprites by name across them. Both routes end in the SpriteAtlas
 * constructor, which checks each rectangle and derives its texture coordinates. Malformed content
 * is reported as a FormatError naming the atlas. The registry owns the atlases it is given and
 * keeps a second index from sprite name to atlas, so the two maps must change together.
 */
#include "engine/ui/drawing/sprite_atlas.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "engine/render/png/image.h"
#include "engine/render/resources/texture.h"

namespace engine {

namespace {

[[noreturn]] void Fail(std::string_view atlas, std::string_view what) {
    throw FormatError("sprite atlas \"" + std::string(atlas) + "\": " + std::string(what));
}

double Number(const RawValue& value) {
    return value.IsInteger() ? static_cast<double>(value.AsInteger()) : value.AsDouble();
}

int ReadInt(const RawNode& node, std::string_view key, std::string_view atlas, std::string_view sprite) {
    const RawValue* value = node.Find(key);
    if (!value || !value->IsNumber())
        Fail(atlas, "sprite \"" + std::string(sprite) + "\" needs a number \"" + std::string(key) + "\"");
    const double number = Number(*value);
    // The bounds are tested first so that a huge number never reaches the cast to int. The round
    // trip then rejects fractions: 12.0 passes, 12.5 does not.
    if (number < 0 || number > 1e6 || number != static_cast<double>(static_cast<int>(number)))
        Fail(atlas, "sprite \"" + std::string(sprite) + "\" has a bad \"" + std::string(key) + "\"");
    return static_cast<int>(number);
}

// A texture named by content stays inside the atlas's folder.
std::filesystem::path TexturePath(const std::filesystem::path& folder, const std::string& file,
                                  std::string_view atlas) {
    const std::filesystem::path relative(file);
    // Joining paths with / can discard the folder when the right side has a root of its own, so
    // such names are refused. The root name and root directory tests also catch Windows forms like
    // "C:a.png" and "\a.png", which are not absolute there.
    if (file.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        Fail(atlas, "\"texture\" must be a file beside the atlas");
    // Compared part by part, so "a..b.png" is accepted while "sub/../a.png" is refused.
    for (const auto& part : relative)
        if (part == "..") Fail(atlas, "\"texture\" must be a file beside the atlas");
    return folder / relative;
}

}  // namespace

// Takes sprites with only a name, a pixel rectangle and a border filled in; uvMin and uvMax are
// overwritten here. One bad sprite throws, so no partly filled atlas comes into being.
SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture, std::vector<AtlasSprite> sprites)
    : _name(std::move(name)), _texture(std::move(texture)) {
    if (!_texture) throw ArgumentNullError("texture");
    const float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    for (auto& s : sprites) {
        if (s.name.empty()) Fail(_name, "a sprite has no name");
        if (s.width <= 0 || s.height <= 0 || s.x < 0 || s.y < 0 || s.x + s.width > _texture->Width() ||
            s.y + s.height > _texture->Height())
            Fail(_name, "sprite \"" + s.name + "\" lies outside the texture");
        // x and z are opposite borders across the width, y and w across the height. A sprite 32
        // wide with x 20 and z 16 fails, as 36 exceeds 32.
        if (s.border.x < 0 || s.border.y < 0 || s.border.z < 0 || s.border.w < 0 ||
            s.border.x + s.border.z > static_cast<float>(s.width) ||
            s.border.y + s.border.w > static_cast<float>(s.height))
            Fail(_name, "sprite \"" + s.name + "\" has borders larger than itself");
        // Pixel rows count from the top and v from the bottom. In a 256 by 256 texture, a sprite
        // at (64, 0) sized 32 by 64 gets u from 0.25 to 0.375 and v from 0.75 to 1.
        s.uvMin = {static_cast<float>(s.x) / w, 1.0f - static_cast<float>(s.y + s.height) / h};
        s.uvMax = {static_cast<float>(s.x + s.width) / w, 1.0f - static_cast<float>(s.y) / h};
        // Copied because s is moved from in the next statement, and the duplicate message still
        // needs the name.
        const std::string key = s.name;
        if (!_sprites.emplace(key, std::move(s)).second) Fail(_name, "sprite \"" + key + "\" is listed twice");
    }
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& sidecar) {
    std::ifstream in(sidecar, std::ios::binary);
    if (!in) throw KeyNotFoundError("sprite atlas not found: " + sidecar.string());
    std::stringstream text;
    text << in.rdbuf();
    // For "ui.json" the atlas is called "ui", and its texture is looked for in the same folder.
    return Parse(sidecar.stem().string(), text.str(), sidecar.parent_path());
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string name, std::string_view json,
                                                const std::filesystem::path& folder) {
    RawNodePtr root;
    try {
        root = Json::ParseNode(json);
    } catch (const std::exception& error) {
        // Fail does not return, so root is set whenever the code below runs.
        Fail(name, std::string("not a JSON object: ") + error.what());
    }
    // The default is an image with the atlas's own name; a "texture" entry replaces it.
    std::string file = name + ".png";
    if (const RawValue* texture = root->Find("texture")) {
        if (!texture->IsString()) Fail(name, "\"texture\" must be a string");
        file = texture->AsString();
    }
    const RawValue* list = root->Find("sprites");
    if (!list || !list->IsNode()) Fail(name, "\"sprites\" must be an object");

    std::vector<AtlasSprite> sprites;
    for (const auto& [spriteName, value] : *list->AsNode()) {
        if (!value.IsNode()) Fail(name, "sprite \"" + spriteName + "\" must be an object");
        const RawNode& node = *value.AsNode();
        AtlasSprite sprite;
        sprite.name = spriteName;
        sprite.x = ReadInt(node, "x", name, spriteName);
        sprite.y = ReadInt(node, "y", name, spriteName);
        sprite.width = ReadInt(node, "width", name, spriteName);
        sprite.height = ReadInt(node, "height", name, spriteName);
        if (const RawValue* border = node.Find("border")) {
            if (!border->IsList() || border->AsList()->Size() != 4)
                Fail(name, "sprite \"" + spriteName + "\" needs four numbers in \"border\"");
            for (int i = 0; i < 4; ++i) {
                const RawValue& b = border->AsList()->At(i);
                if (!b.IsNumber()) Fail(name, "sprite \"" + spriteName + "\" needs four numbers in \"border\"");
                sprite.border[i] = static_cast<float>(Number(b));
            }
        }
        sprites.push_back(std::move(sprite));
    }
    // The image is read last, after the description has passed its checks, so a malformed sidecar
    // costs no image decoding.
    auto texture = Texture2D::FromFile(TexturePath(folder, file, name));
    // Must come before the return, which moves name away.
    texture->name = name;
    return std::make_shared<SpriteAtlas>(std::move(name), std::move(texture), std::move(sprites));
}

SpriteAtlas::~SpriteAtlas() = default;

// Packs every PNG directly in the folder into one texture. Borders come from an optional
// borders.json keyed by file name without extension; an entry that matches no image has no effect.
std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFolder(const std::filesystem::path& root, const std::string& atlas) {
    const auto folder = root / atlas;
    if (!std::filesystem::is_directory(folder))
        throw KeyNotFoundError("sprite atlas folder not found: " + folder.string());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the packing the same on each run.
    std::sort(files.begin(), files.end());

    std::map<std::string, Vector4> borders;
    if (const auto bordersFile = folder / "borders.json"; std::filesystem::exists(bordersFile)) {
        std::ifstream in(bordersFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        RawNodePtr node;
        try {
            node = Json::ParseNode(text.str());
        } catch (const std::exception& error) {
            Fail(atlas, std::string("borders.json is not a JSON object: ") + error.what());
        }
        for (const auto& [name, value] : *node) {
            if (!value.IsList() || value.AsList()->Size() != 4)
                Fail(atlas, "sprite \"" + name + "\" needs four numbers in borders.json");
            Vector4 border;
            for (int i = 0; i < 4; ++i) {
                const RawValue& b = value.AsList()->At(i);
                if (!b.IsNumber()) Fail(atlas, "sprite \"" + name + "\" needs four numbers in borders.json");
                border[i] = static_cast<float>(Number(b));
            }
            borders[name] = border;
        }
    }

    struct Loaded {
        std::string name;
        RasterImage image;
        int x = 0, y = 0;
    };
    std::vector<Loaded> images;
    for (const auto& file : files) {
        try {
            images.push_back({file.stem().string(), RasterImage::ReadPng(file)});
        } catch (const KeyNotFoundError&) {
            throw;
        } catch (const std::exception& error) {
            Fail(atlas, file.filename().string() + " is not a readable PNG: " + error.what());
        }
    }
    // The copy loop clamps to width - 1 and height - 1, which would be an invalid range for an
    // image without pixels.
    for (const auto& image : images)
        if (image.image.Empty()) Fail(atlas, image.name + ".png has no pixels");
    // Shelves, tallest first; each sprite keeps a copy of its edge pixels around it so that bilinear
    // sampling at its border never reaches a neighbour.
    constexpr int Pad = 2;
    // Holds pointers into images, so that vector must not grow from here on.
    std::vector<Loaded*> order;
    int widest = 1;
    for (auto& image : images) {
        order.push_back(&image);
        widest = std::max(widest, image.image.width + 2 * Pad);
    }
    // With the tallest first, the first image on a shelf sets its height and later ones waste less
    // space. The stable sort keeps images of equal height in file name order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Loaded* a, const Loaded* b) { return a->image.height > b->image.height; });
    // At least as wide as the widest padded image, so any image fits on an empty shelf.
    const int width = std::max(widest, 1024);
    int x = 0, y = 0, shelf = 0;
    for (Loaded* image : order) {
        const int w = image->image.width + 2 * Pad, h = image->image.height + 2 * Pad;
        // Two images 600 by 60 take 604 by 64 each with padding. The second would end at 1208,
        // past 1024, so it opens a shelf at y 64 and its pixels start at (2, 66).
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        image->x = x + Pad;
        image->y = y + Pad;
        x += w;
        shelf = std::max(shelf, h);
    }
    // Adds the last shelf, which the loop never closes. A folder without PNG files still gives a
    // texture one row high.
    const int height = std::max(1, y + shelf);
    RasterImage packed(width, height);
    for (const Loaded* image : order) {
        const auto& src = image->image;
        for (int row = -Pad; row < src.height + Pad; ++row)
            for (int col = -Pad; col < src.width + Pad; ++col) {
                // Clamping makes the padding repeat the nearest edge pixel: in an image 10 wide,
                // columns -2 and -1 read column 0, and columns 10 and 11 read column 9.
                const int sx = std::clamp(col, 0, src.width - 1), sy = std::clamp(row, 0, src.height - 1);
                const std::size_t from = (static_cast<std::size_t>(sy) * src.width + sx) * 4;
                const std::size_t to = (static_cast<std::size_t>(image->y + row) * width + image->x + col) * 4;
                std::copy_n(&src.pixels[from], 4, &packed.pixels[to]);
            }
    }

    std::vector<AtlasSprite> sprites;
    for (const auto& image : images) {
        AtlasSprite sprite;
        // The folder becomes part of the name: "star.png" in the atlas "icons" is found as
        // "icons/star". The rectangle below leaves the padding out.
        sprite.name = atlas + "/" + image.name;
        sprite.x = image.x;
        sprite.y = image.y;
        sprite.width = image.image.width;
        sprite.height = image.image.height;
        if (const auto it = borders.find(image.name); it != borders.end()) sprite.border = it->second;
        sprites.push_back(std::move(sprite));
    }
    auto texture = std::make_shared<Texture2D>(std::move(packed), FilterMode::Bilinear);
    texture->name = atlas;
    return std::make_shared<SpriteAtlas>(atlas, std::move(texture), std::move(sprites));
}

// The pointer leads into this atlas's own map, so it must not outlive the atlas.
const AtlasSprite* SpriteAtlas::Find(std::string_view sprite) const {
    const auto it = _sprites.find(sprite);
    return it == _sprites.end() ? nullptr : &it->second;
}

SpriteAtlasRegistry& SpriteAtlasRegistry::Default() {
    static SpriteAtlasRegistry registry;
    return registry;
}

// Sprites are looked up without naming an atlas, so a sprite name may occur only once in the whole
// registry. Both duplicate checks run before the first insertion, so a refused atlas leaves the
// registry as it was.
void SpriteAtlasRegistry::Add(std::shared_ptr<const SpriteAtlas> atlas) {
    if (!atlas) throw ArgumentNullError("atlas");
    if (_atlases.contains(atlas->Name()))
        throw DuplicateKeyError("sprite atlas \"" + atlas->Name() + "\" is already registered");
    for (const auto& [name, sprite] : atlas->Sprites())
        if (const auto it = _bySprite.find(name); it != _bySprite.end())
            throw DuplicateKeyError("sprite \"" + name + "\" of atlas \"" + atlas->Name() +
                                    "\" is already in atlas \"" + it->second->Name() + "\"");
    // The index holds plain pointers; the shared pointer stored in _atlases is what keeps them
    // valid.
    for (const auto& [name, sprite] : atlas->Sprites()) _bySprite.emplace(name, atlas.get());
    _atlases.emplace(atlas->Name(), std::move(atlas));
}

// Reads the sidecars directly in the folder, in path order. If one fails, the exception leaves
// those before it registered.
int SpriteAtlasRegistry::LoadDirectory(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> sidecars;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") sidecars.push_back(entry.path());
    std::sort(sidecars.begin(), sidecars.end());
    for (const auto& path : sidecars) Add(SpriteAtlas::Load(path));
    return static_cast<int>(sidecars.size());
}

bool SpriteAtlasRegistry::Remove(std::string_view atlasName) {
    const auto it = _atlases.find(atlasName);
    if (it == _atlases.end()) return false;
    // The names are read from the atlas itself, so the index is cleaned before the erase, which
    // may release the last reference to it.
    for (const auto& [name, sprite] : it->second->Sprites()) _bySprite.erase(name);
    _atlases.erase(it);
    return true;
}

void SpriteAtlasRegistry::Clear() {
    _bySprite.clear();
    _atlases.clear();
}

const SpriteAtlas* SpriteAtlasRegistry::FindAtlas(std::string_view atlasName) const {
    const auto it = _atlases.find(atlasName);
    return it == _atlases.end() ? nullptr : it->second.get();
}

// The result points into the atlas and owns nothing, so it should not be kept past Remove or Clear
// unless the atlas is also held elsewhere.
std::optional<ResolvedSprite> SpriteAtlasRegistry::Resolve(std::string_view sprite) const {
    const auto it = _bySprite.find(sprite);
    if (it == _bySprite.end()) return std::nullopt;
    return ResolvedSprite{it->second, it->second->Find(sprite)};
}

}  // namespace engine
