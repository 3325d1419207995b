#include "game/shell/sound/audio_clip_loader.h"

#include "engine/audio/wav_file.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/resources/asset_store.h"

namespace game {
namespace {

// Reads the file in its first step: the clips are short, so one frame's work.
class AssetClipLoad final : public AudioClipLoad {
public:
    AssetClipLoad(AssetAudioClipLoader& loader, std::string path) : _loader(&loader), _path(std::move(path)) {}

protected:
    void Step() override {
        SetClip(_loader->Load(_path));
        if (Clip())
            Finish();
        else
            Fail("no clip at " + _path);
    }

private:
    AssetAudioClipLoader* _loader;  // non-owning: the loader outlives the loads it starts
    std::string _path;
};

}  // namespace

engine::AudioClipPtr AssetAudioClipLoader::Load(const std::string& path) {
    try {
        const auto file = _assets->Locate(path, {".wav"});
        if (file.empty()) {
            engine::Log::Warning("audio clip not found: " + path);
            return nullptr;
        }
        return engine::WavFile::Load(file);
    } catch (const engine::Error& e) {
        engine::Log::Warning("audio clip " + path + " cannot be loaded: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<AudioClipLoad> AssetAudioClipLoader::LoadAsync(const std::string& path) {
    return std::make_shared<AssetClipLoad>(*this, path);
}

}  // namespace game
