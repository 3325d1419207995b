/*
 * Gives two layers their fixed numbers, 8 and 12, writing a name to the engine's set only when it
 * differs.
 */
#include "game/core/attack_layer.h"

#include "engine/scene/layers.h"

namespace game {

int NamedLayer(int layer, std::string_view name) {
    if (engine::Layers::LayerToName(layer) != name) engine::Layers::Set(layer, name);
    return layer;
}

int AttackColliderLayer() { return NamedLayer(8, AttackColliderLayerName); }
int StaticWorldLayer() { return NamedLayer(12, StaticWorldLayerName); }

}  // namespace game
