#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Texture2D;
struct Sprite;

// One named picture inside an atlas texture.
struct AtlasSprite {
    std::string name;
    // In pixels of the texture, x and y of the top-left corner counted from the image's top left.
    int x = 0, y = 0, width = 0, height = 0;
    // Nine-slice borders in pixels: left, bottom, right, top. Zero: not sliced.
    Vector4 border{0.0f};
    // Texture coordinates (origin at the texture's bottom left) of the lower-left and upper-right corners.
    Vector2 uvMin{0.0f}, uvMax{1.0f};

    Vector2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

// A texture with named sprite rectangles, read from a PNG and a JSON sidecar:
//   {"texture": "lobby.png", "sprites": {"arena_button": {"x": 0, "y": 0, "width": 256, "height": 96,
//                                                         "border": [16, 16, 16, 16]}}}
// "texture" is optional (the sidecar's own stem with ".png") and is looked up beside the sidecar only;
// "border" is optional, in the order left, bottom, right, top.
class SpriteAtlas {
public:
    // Anything malformed (a sprite outside the texture, a bad border, a path leaving the folder) throws
    // FormatError naming the atlas and the sprite; a missing file KeyNotFoundError.
    SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture, std::vector<AtlasSprite> sprites);
    ~SpriteAtlas();
    static std::shared_ptr<SpriteAtlas> Load(const std::filesystem::path& sidecar);
    // An atlas kept as a folder of PNGs, one a sprite: <root>/<atlas>/<name>.png becomes the sprite
    // "<atlas>/<name>", all packed into one texture. An optional <root>/<atlas>/borders.json gives
    // nine-slice borders by name: {"button_plain": [left, bottom, right, top]}. A file that is not a
    // readable PNG throws FormatError naming it.
    static std::shared_ptr<SpriteAtlas> LoadFolder(const std::filesystem::path& root, const std::string& atlas);
    // The sidecar's text already read; the texture path in it is resolved inside folder.
    static std::shared_ptr<SpriteAtlas> Parse(std::string name, std::string_view json,
                                              const std::filesystem::path& folder);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    const AtlasSprite* Find(std::string_view sprite) const;
    const std::map<std::string, AtlasSprite, std::less<>>& Sprites() const { return _sprites; }

private:
    std::string _name;
    std::shared_ptr<Texture2D> _texture;
    std::map<std::string, AtlasSprite, std::less<>> _sprites;
};

struct ResolvedSprite {
    const SpriteAtlas* atlas = nullptr;   // the registry keeps it
    const AtlasSprite* sprite = nullptr;  // owned by the atlas, which the registry keeps
};

// The atlases the UI's sprite names resolve through. A sprite name is unique over all atlases.
class SpriteAtlasRegistry {
public:
    static SpriteAtlasRegistry& Default();

    // An atlas name or sprite name already present throws DuplicateKeyError and adds nothing.
    void Add(std::shared_ptr<const SpriteAtlas> atlas);
    // Every *.json sidecar in the folder (not below it), in name order; returns how many were added.
    int LoadDirectory(const std::filesystem::path& folder);
    bool Remove(std::string_view atlasName);
    void Clear();

    const SpriteAtlas* FindAtlas(std::string_view atlasName) const;
    // Empty when no atlas has the sprite.
    std::optional<ResolvedSprite> Resolve(std::string_view sprite) const;
    // The UI's sprite handle, sized as in its atlas; KeyNotFoundError when no atlas has it. (Defined in
    // sprite_handle.cpp, on the UI side.)
    std::shared_ptr<const Sprite> MakeSprite(std::string_view sprite) const;
    std::size_t AtlasCount() const { return _atlases.size(); }

private:
    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> _atlases;
    std::map<std::string, const SpriteAtlas*, std::less<>> _bySprite;
};

}  // namespace engine
