#pragma once

#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace game {

// One audio source of the device on a scene object. A disabled source is silent; the device's
// source lives as long as the component, and the device outlives the scene.
class SoundSource final : public engine::Component {
public:
    explicit SoundSource(engine::AudioDevice& device) : _device(&device), _id(device.CreateSource()) {}

    engine::AudioSourceId Id() const { return _id; }
    // Moves the object and the device's source with it.
    void MoveTo(const engine::Vector3& position);

protected:
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::AudioDevice* _device;  // non-owning: outlives every scene object
    engine::AudioSourceId _id;
};

// Where the game hears from: the listener's pose follows this object.
class SoundListener final : public engine::Component {};

}  // namespace game
