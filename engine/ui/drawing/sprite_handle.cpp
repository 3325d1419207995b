/*
 * Resolves a sprite name through the registry and copies its name and pixel size into a new
 * Sprite, so two calls for one name give separate objects.
 */
#include "engine/base/errors.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/graphic.h"

namespace engine {

std::shared_ptr<const Sprite> SpriteAtlasRegistry::MakeSprite(std::string_view sprite) const {
    const auto resolved = Resolve(sprite);
    if (!resolved) throw KeyNotFoundError("sprite \"" + std::string(sprite) + "\" is in no atlas");
    auto result = std::make_shared<Sprite>();
    result->name = resolved->sprite->name;
    result->size = resolved->sprite->Size();
    return result;
}

}  // namespace engine
