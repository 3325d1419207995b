#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded 16-bit PCM, interleaved by channel. Immutable once built so that backends may share it
// (and cache what they upload from it) for as long as anyone holds the pointer.
class AudioClip {
public:
    // Only mono and stereo are accepted: those are what every backend can play.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(FrameCount()) / _sampleRate; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
