#pragma once

#include <AL/alc.h>

#include <map>
#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

// OpenAL Soft output. Attenuation is off in OpenAL itself (AL_NONE): each source gets the gain the
// layer computed from its own roll-off curve, and OpenAL only pans the positional ones.
class OpenAlAudioDevice final : public AudioDevice {
public:
    // Null when no output device or context can be opened.
    static std::unique_ptr<OpenAlAudioDevice> TryOpen();

    // Only TryOpen can make the key.
    class OpenKey {
        friend class OpenAlAudioDevice;
        OpenKey() = default;
    };
    OpenAlAudioDevice(OpenKey, ALCdevice* device, ALCcontext* context);
    ~OpenAlAudioDevice() override;

    std::string_view BackendName() const override { return "openal"; }
    std::size_t BufferCount() const { return _buffers.size(); }

protected:
    void OnSourceCreated(AudioSourceId id) override;
    void OnSourceDestroyed(AudioSourceId id) override;
    void OnClipChanged(AudioSourceId id) override;
    void OnSourceChanged(AudioSourceId id) override;
    void OnMixChanged() override;
    void OnPlay(AudioSourceId id) override;
    void OnStop(AudioSourceId id) override;
    bool OnIsPlaying(AudioSourceId id) const override;
    double OnPlaybackTime(AudioSourceId id) const override;
    void OnPausedChanged() override;
    void OnUpdate(double deltaTime) override;

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned int name = 0;
    };

    unsigned int SourceName(AudioSourceId id) const { return _sourceNames.at(id); }
    unsigned int BufferFor(const AudioClipPtr& clip);
    void DropUnusedBuffers();
    void Apply(AudioSourceId id);
    void ApplyListener();

    ALCdevice* _device;
    ALCcontext* _context;
    std::map<AudioSourceId, unsigned int> _sourceNames;
    // One upload per clip for as long as the clip lives; keyed by address, checked by the weak pointer.
    std::map<const AudioClip*, Buffer> _buffers;
};

}  // namespace engine
