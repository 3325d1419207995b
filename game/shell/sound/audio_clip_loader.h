#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/async_operation.h"

namespace engine {
class AssetStore;
}

namespace game {

// A clip load that the world advances frame by frame; Clip() is null until done, and after a
// failed load.
class AudioClipLoad : public engine::AsyncOperation {
public:
    const engine::AudioClipPtr& Clip() const { return _clip; }

protected:
    void SetClip(engine::AudioClipPtr clip) { _clip = std::move(clip); }

private:
    engine::AudioClipPtr _clip;
};

// Audio clips by resource path.
class IAudioClipLoader {
public:
    virtual ~IAudioClipLoader() = default;
    // Within the call; null when there is no such clip or it cannot be read.
    virtual engine::AudioClipPtr Load(const std::string& path) = 0;
    // Over later frames, once the caller has handed the operation to the world.
    virtual std::shared_ptr<AudioClipLoad> LoadAsync(const std::string& path) = 0;
};

// Clips from the asset store: a resource path names a .wav file under its root.
class AssetAudioClipLoader final : public IAudioClipLoader {
public:
    // The store outlives the loader.
    explicit AssetAudioClipLoader(engine::AssetStore& assets) : _assets(&assets) {}

    engine::AudioClipPtr Load(const std::string& path) override;
    std::shared_ptr<AudioClipLoad> LoadAsync(const std::string& path) override;

private:
    engine::AssetStore* _assets;  // non-owning
};

}  // namespace game
