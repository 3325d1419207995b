/*
 * Keeps a clock and a playing flag for each source: play and stop reset them, and OnUpdate moves
 * the clock until the clip wraps or ends.
 */
#include "engine/audio/null_audio_device.h"

#include <cmath>

namespace engine {

int NullAudioDevice::PlayCount(AudioSourceId id) const {
    // Called only for its check, so an unknown id raises the layer's own error.
    Source(id);
    return _voices.at(id).playCount;
}

void NullAudioDevice::OnPlay(AudioSourceId id) {
    Voice& voice = _voices.at(id);
    voice.playing = true;
    voice.time = 0;
    ++voice.playCount;
}

void NullAudioDevice::OnStop(AudioSourceId id) {
    Voice& voice = _voices.at(id);
    voice.playing = false;
    voice.time = 0;
}

void NullAudioDevice::OnUpdate(double deltaTime) {
    if (IsPaused()) return;
    for (auto& [id, voice] : _voices) {
        if (!voice.playing) continue;
        const AudioSourceSettings& source = Source(id);
        const double length = source.clip->Length();
        voice.time += deltaTime * source.pitch;
        if (voice.time < length) continue;
        if (source.loop) {
            // The overshoot is carried over: 4.5 s into a 2 s loop continues at 0.5.
            voice.time = std::fmod(voice.time, length);
        } else {
            voice.playing = false;
            voice.time = 0;
        }
    }
}

}  // namespace engine
