/*
 * Renders tones into signed 16-bit mono samples and hands them over as one AudioClip. Make is
 * Sequence with a single tone. Sequence checks the sample rate, then lets Render append each tone
 * to the same buffer, so the tones follow each other without a gap. Render validates a tone before
 * it writes the first sample of it and asks EnvelopeAt for the level at each frame. No state
 * outlives a call, so equal tones and rates give equal samples.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/errors.h"

namespace engine {
namespace {

void Check(bool ok, const std::string& name, const char* what) {
    if (!ok) throw ArgumentOutOfRangeError("synth clip " + name + ": " + what);
}

double EnvelopeAt(const ClipSynth::Envelope& envelope, double t, double duration) {
    const double release = std::min<double>(envelope.release, duration);
    const double attack = std::min<double>(envelope.attack, duration - release);
    const double decay = std::min<double>(envelope.decay, duration - release - attack);
    const auto held = [&](double at) {
        // With an attack or decay of zero the strict comparison fails first, so neither division
        // sees a zero.
        if (at < attack) return at / attack;
        if (at < attack + decay) return 1.0 + (envelope.sustain - 1.0) * (at - attack) / decay;
        return static_cast<double>(envelope.sustain);
    };
    const double releaseStart = duration - release;
    // The release falls from the level reached at its start, not from the sustain level, so a tone
    // cut short during attack or decay does not jump.
    const double level = release > 0 && t >= releaseStart ? held(releaseStart) * (duration - t) / release : held(t);
    return std::clamp(level, 0.0, 1.0);
}

void Render(const std::string& name, const ClipSynth::Tone& tone, int sampleRate, std::vector<std::int16_t>& out) {
    const double nyquist = sampleRate / 2.0;
    Check(std::isfinite(tone.duration) && tone.duration >= 0, name, "duration must not be negative");
    Check(std::isfinite(tone.volume) && tone.volume >= 0 && tone.volume <= 1, name, "volume must lie in 0..1");
    // NaN fails every comparison, so these checks reject it without a separate test.
    Check(tone.startFrequency >= 0 && tone.startFrequency < nyquist && tone.endFrequency >= 0 &&
              tone.endFrequency < nyquist,
          name, "frequency out of range");
    const ClipSynth::Envelope& e = tone.envelope;
    Check(e.attack >= 0 && e.decay >= 0 && e.release >= 0 && e.sustain >= 0 && e.sustain <= 1, name,
          "bad envelope");

    const auto frames = static_cast<std::size_t>(std::lround(static_cast<double>(tone.duration) * sampleRate));
    // A xorshift generator never leaves zero, so seed 0 is replaced and sounds the same as seed 1.
    std::uint32_t noise = tone.seed == 0 ? 1u : tone.seed;
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Dividing by frames - 1 puts the last frame exactly on the end frequency; a single frame
        // stays at the start frequency.
        const double progress = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
        const double frequency = tone.startFrequency + (tone.endFrequency - tone.startFrequency) * progress;
        double wave = 0;
        switch (tone.waveform) {
            case ClipSynth::Waveform::Sine: wave = std::sin(2 * std::numbers::pi * phase); break;
            case ClipSynth::Waveform::Square: wave = phase < 0.5 ? 1.0 : -1.0; break;
            case ClipSynth::Waveform::Triangle: wave = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case ClipSynth::Waveform::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                wave = static_cast<double>(noise) / 2147483647.5 - 1.0;
                break;
        }
        // Phase counts cycles and is summed frame by frame, so a glide bends the wave without
        // breaks. Dropping the whole part keeps it in 0..1, which the square and triangle formulas
        // rely on.
        phase += frequency / sampleRate;
        phase -= std::floor(phase);
        // The last frame is the end of the release: silence.
        const double level = i + 1 == frames ? 0.0 : EnvelopeAt(e, t, tone.duration);
        const double value = std::clamp(wave * level * tone.volume, -1.0, 1.0);
        out.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
    }
}

}  // namespace

AudioClipPtr ClipSynth::Make(std::string name, const Tone& tone, int sampleRate) {
    return Sequence(std::move(name), std::span<const Tone>(&tone, 1), sampleRate);
}

AudioClipPtr ClipSynth::Sequence(std::string name, std::span<const Tone> tones, int sampleRate) {
    // Must come before Render, which divides by the sample rate.
    Check(sampleRate > 0, name, "sample rate must be positive");
    std::vector<std::int16_t> samples;
    for (const Tone& tone : tones) Render(name, tone, sampleRate, samples);
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, 1, std::move(samples));
}

}  // namespace engine
