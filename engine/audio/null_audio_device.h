#pragma once

#include <map>

#include "engine/audio/audio_device.h"

namespace engine {

// Plays nothing but keeps time: a sound runs for its clip's length (scaled by pitch) of the time
// passed to Update, so headless runs and tests see sounds start, loop and end as they would be heard.
class NullAudioDevice final : public AudioDevice {
public:
    std::string_view BackendName() const override { return "null"; }

    // How often Play started this source, for tests that count what was heard.
    int PlayCount(AudioSourceId id) const;

protected:
    void OnSourceCreated(AudioSourceId id) override { _voices.emplace(id, Voice{}); }
    void OnSourceDestroyed(AudioSourceId id) override { _voices.erase(id); }
    void OnPlay(AudioSourceId id) override;
    void OnStop(AudioSourceId id) override;
    bool OnIsPlaying(AudioSourceId id) const override { return _voices.at(id).playing; }
    double OnPlaybackTime(AudioSourceId id) const override { return _voices.at(id).time; }
    void OnUpdate(double deltaTime) override;

private:
    struct Voice {
        bool playing = false;
        double time = 0;
        int playCount = 0;
    };

    std::map<AudioSourceId, Voice> _voices;
};

}  // namespace engine
