/*
 * Chooses the audio device at startup; callers always receive a usable object, as the null device
 * stands in when real output fails to open.
 */
#include "engine/audio/audio_backend.h"

#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_audio_device.h"
#include "engine/base/log.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    if (auto device = OpenAlAudioDevice::TryOpen()) return device;
    Log::Warning("audio: no output device, sound is off");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
