/*
 * Validates decoded samples once at construction, so later length and frame calculations can
 * divide by the rate and channel count without checks.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/base/errors.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    if (_sampleRate <= 0) throw ArgumentOutOfRangeError("audio clip " + _name + ": sample rate must be positive");
    if (_channels != 1 && _channels != 2)
        throw ArgumentOutOfRangeError("audio clip " + _name + ": only mono or stereo is supported");
    // Stereo needs an even count: 5 samples would leave half a frame.
    if (_samples.size() % static_cast<std::size_t>(_channels) != 0)
        throw ArgumentOutOfRangeError("audio clip " + _name + ": samples do not fill whole frames");
}

}  // namespace engine
