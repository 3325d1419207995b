/*
 * Keeps one device source at its object's position, at once through MoveTo and again at late
 * update, and stops or destroys it with the component.
 */
#include "game/shell/sound/sound_source.h"

#include "engine/scene/transform.h"

namespace game {

void SoundSource::MoveTo(const engine::Vector3& position) {
    GetTransform().SetPosition(position);
    _device->SetPosition(_id, position);
}

void SoundSource::OnDisable() {
    if (_device->HasSource(_id)) _device->Stop(_id);
}

void SoundSource::LateUpdate() { _device->SetPosition(_id, GetTransform().Position()); }

void SoundSource::OnDestroy() {
    if (_device->HasSource(_id)) _device->DestroySource(_id);
}

}  // namespace game
