#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Makes short mono clips of our own — beeps, sweeps and noise bursts — for tests and placeholder sounds.
class ClipSynth {
public:
    static constexpr int DefaultSampleRate = 22050;

    enum class Waveform { Sine, Square, Triangle, Noise };

    // Attack to full level, decay to the sustain level, and a release that reaches silence exactly at
    // the end of the tone, so that a clip never ends with a click. Seconds; squeezed to fit the tone.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.7f;
        float release = 0.05f;
    };

    struct Tone {
        Waveform waveform = Waveform::Sine;
        // The frequency glides linearly from the start to the end value.
        float startFrequency = 440;
        float endFrequency = 440;
        float duration = 0.1f;
        float volume = 0.8f;
        Envelope envelope{};
        // Noise is deterministic from its seed.
        std::uint32_t seed = 1;
    };

    // Out-of-range values (negative duration, volume outside 0..1, a frequency at or above half the
    // sample rate) are an ArgumentOutOfRangeError.
    static AudioClipPtr Make(std::string name, const Tone& tone, int sampleRate = DefaultSampleRate);
    // The tones one after the other.
    static AudioClipPtr Sequence(std::string name, std::span<const Tone> tones, int sampleRate = DefaultSampleRate);
};

}  // namespace engine
