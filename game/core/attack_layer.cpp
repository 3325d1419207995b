#include "game/core/attack_layer.h"

#include "engine/scene/layers.h"

namespace game {

int AttackColliderLayer() {
    constexpr int Layer = 8;
    if (engine::Layers::LayerToName(Layer) != AttackColliderLayerName) engine::Layers::Set(Layer, AttackColliderLayerName);
    return Layer;
}

}  // namespace game
