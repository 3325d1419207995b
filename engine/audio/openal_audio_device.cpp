/*
 * Plays the layer's sources through OpenAL, with one OpenAL source for each id and one shared
 * buffer for each clip. TryOpen makes the context current before it constructs the device, because
 * every al call works on the current context. Setting changes arrive through the hooks and end in
 * Apply, which sends a source's whole state again. Buffers are uploaded when a clip is first
 * attached and deleted by a sweep once their clip has gone.
 */
#include "engine/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// A failed call is logged, not thrown: a glitch in the output must not stop the game.
bool Check(const char* what) {
    // OpenAL holds the first error until it is read, and reading clears it. One call therefore
    // covers all al calls since the last read.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(error));
    Log::Warning(std::string("openal: ") + what + " failed (" + code + ")");
    return false;
}

// The engine's frame is left-handed (right +X, up +Y, forward +Z), OpenAL's right-handed: mirroring
// one axis keeps left and right where the listener hears them.
Vector3 ToAl(const Vector3& v) { return {v.x, v.y, -v.z}; }

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::TryOpen() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Each failure gives back what was already opened, context before device.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the new object owns both handles and releases them in its destructor.
    return std::make_unique<OpenAlAudioDevice>(OpenKey{}, device, context);
}

OpenAlAudioDevice::OpenAlAudioDevice(OpenKey, ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context) {
    // Clears any earlier error, so that the check below reports only the distance model.
    alGetError();
    alDistanceModel(AL_NONE);
    Check("distance model");
    ApplyListener();
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released before it is destroyed, and the device is closed last.
    for (const auto& [id, name] : _sourceNames) {
        alSourceStop(name);
        alDeleteSources(1, &name);
    }
    for (const auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.name);
    alGetError();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void OpenAlAudioDevice::OnSourceCreated(AudioSourceId id) {
    ALuint name = 0;
    alGenSources(1, &name);
    // This failure does throw: without an entry in _sourceNames every later lookup for the source
    // would fail.
    if (!Check("create source")) throw InvalidOperationError("openal: no more sources");
    _sourceNames.emplace(id, name);
    Apply(id);
}

void OpenAlAudioDevice::OnSourceDestroyed(AudioSourceId id) {
    const ALuint name = SourceName(id);
    alSourceStop(name);
    alDeleteSources(1, &name);
    Check("delete source");
    _sourceNames.erase(id);
}

// Returns the clip's buffer, uploading it on first use, or 0 when OpenAL refuses.
unsigned int OpenAlAudioDevice::BufferFor(const AudioClipPtr& clip) {
    const auto it = _buffers.find(clip.get());
    // A new clip can get the address of one that has died. The old entry's weak pointer then locks
    // to null, does not equal the clip, and the stale sound is not reused.
    if (it != _buffers.end() && it->second.clip.lock() == clip) return it->second.name;
    // Also removes a dead entry under this same address, whose buffer name would otherwise be
    // overwritten below and never deleted.
    DropUnusedBuffers();

    ALuint name = 0;
    alGenBuffers(1, &name);
    if (!Check("create buffer")) return 0;
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes, two for each sample, with both channels of a stereo clip counted in
    // Samples().
    alBufferData(name, format, clip->Samples().data(), static_cast<ALsizei>(clip->Samples().size() * 2),
                 clip->SampleRate());
    if (!Check("upload clip")) {
        alDeleteBuffers(1, &name);
        return 0;
    }
    // The entry stores only a weak pointer, so the cache does not keep a clip alive.
    _buffers[clip.get()] = Buffer{clip, name};
    return name;
}

// Safe only while no source holds a buffer whose clip has gone: every source keeps its clip alive,
// and a source changing its clip lets go of the old buffer first.
void OpenAlAudioDevice::DropUnusedBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            Check("delete buffer");
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudioDevice::OnClipChanged(AudioSourceId id) {
    const ALuint name = SourceName(id);
    // Detaching first lets the sweep in BufferFor delete the old buffer, and leaves the source
    // with no buffer if the clip is null, empty or fails to upload. OpenAL accepts this only on a
    // source that is not playing or paused, so it must be stopped by now.
    alSourcei(name, AL_BUFFER, 0);
    Check("detach clip");
    const AudioClipPtr& clip = Source(id).clip;
    if (!clip || clip->FrameCount() == 0) return;
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    alSourcei(name, AL_BUFFER, static_cast<ALint>(buffer));
    Check("attach clip");
}

void OpenAlAudioDevice::Apply(AudioSourceId id) {
    const ALuint name = SourceName(id);
    const AudioSourceSettings& source = Source(id);
    alSourcef(name, AL_GAIN, EffectiveGain(id));
    alSourcef(name, AL_PITCH, source.pitch);
    alSourcei(name, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    // Any blend above 0 places the source in the world. A flat one is pinned to the listener's own
    // position instead, so that it is not panned as the listener moves or turns.
    if (source.spatialBlend > 0) {
        alSourcei(name, AL_SOURCE_RELATIVE, AL_FALSE);
        const Vector3 position = ToAl(source.position);
        alSource3f(name, AL_POSITION, position.x, position.y, position.z);
    } else {
        alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(name, AL_POSITION, 0, 0, 0);
    }
    Check("source settings");
}

void OpenAlAudioDevice::ApplyListener() {
    const Vector3 position = ToAl(Listener().position);
    const Vector3 forward = ToAl(Listener().forward);
    const Vector3 up = ToAl(Listener().up);
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    // OpenAL expects both vectors in one array, forward first and then up.
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    Check("listener");
}

void OpenAlAudioDevice::OnSourceChanged(AudioSourceId id) { Apply(id); }

void OpenAlAudioDevice::OnMixChanged() {
    ApplyListener();
    // Each level depends on the listener's distance and the group gains, so all sources are sent
    // again.
    for (const auto& [id, name] : _sourceNames) Apply(id);
}

void OpenAlAudioDevice::OnPlay(AudioSourceId id) {
    const ALuint name = SourceName(id);
    ALint buffer = 0;
    alGetSourcei(name, AL_BUFFER, &buffer);
    // Buffer 0 means OnClipChanged attached nothing, so there is nothing to start.
    if (buffer == 0) return;
    alSourcePlay(name);
    // Held at its start so that it begins with everything else when the pause ends.
    if (IsPaused()) alSourcePause(name);
    Check("play");
}

void OpenAlAudioDevice::OnStop(AudioSourceId id) {
    alSourceStop(SourceName(id));
    Check("stop");
}

bool OpenAlAudioDevice::OnIsPlaying(AudioSourceId id) const {
    ALint state = AL_STOPPED;
    alGetSourcei(SourceName(id), AL_SOURCE_STATE, &state);
    // Sources are paused here only by the global pause, so a paused one is still under way.
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenAlAudioDevice::OnPlaybackTime(AudioSourceId id) const {
    ALfloat seconds = 0;
    alGetSourcef(SourceName(id), AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDevice::OnPausedChanged() {
    for (const auto& [id, name] : _sourceNames) {
        ALint state = AL_STOPPED;
        alGetSourcei(name, AL_SOURCE_STATE, &state);
        // Testing the state first keeps stopped sources stopped when the pause ends. Playing a
        // paused source resumes it where it was held.
        if (IsPaused() && state == AL_PLAYING) alSourcePause(name);
        if (!IsPaused() && state == AL_PAUSED) alSourcePlay(name);
    }
    Check("pause");
}

// Frees the buffers of clips that have died even if no new clip is ever uploaded.
void OpenAlAudioDevice::OnUpdate(double) { DropUnusedBuffers(); }

}  // namespace engine
