#pragma once

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

// OpenAL when an output device opens, the null device otherwise (one log line says so).
// Headless runs always get the null device.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless);

}  // namespace engine
