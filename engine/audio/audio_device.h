#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/roll_off_curve.h"
#include "engine/base/math.h"

namespace engine {

using AudioSourceId = std::uint32_t;
using AudioMixerGroupId = std::uint32_t;
// A source routed to no group plays straight to the output at gain 1.
inline constexpr AudioMixerGroupId NoMixerGroup = 0;

struct AudioSourceSettings {
    AudioClipPtr clip;
    Vector3 position{0.0f};
    // 0 plays flat (no position, no roll-off), 1 fully positional; between, the roll-off is blended in.
    float spatialBlend = 0;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    // Kept for callers that read it back; no backend gives sources a velocity, so nothing shifts.
    float dopplerLevel = 1;
    // Keys in fractions of maxDistance. Without keys the level does not fall with distance.
    RollOffCurve rollOff;
    float maxDistance = 500;
    AudioMixerGroupId outputGroup = NoMixerGroup;
};

struct AudioListenerPose {
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

// The audio layer the game talks to: sources by id, mixer groups with a gain, one listener pose and
// a global pause. This class keeps every setting, so the level of each source is computed the same
// way for every backend (OpenAL's distance models cannot follow a custom curve, so it is told the
// final gain); backends only play. Unknown ids are a KeyNotFoundError.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual std::string_view BackendName() const = 0;

    AudioSourceId CreateSource();
    void DestroySource(AudioSourceId id);
    bool HasSource(AudioSourceId id) const { return _sources.contains(id); }
    std::size_t SourceCount() const { return _sources.size(); }
    // In creation order.
    std::vector<AudioSourceId> SourceIds() const;
    const AudioSourceSettings& Source(AudioSourceId id) const;

    // Stops the source: a new clip always starts from its beginning on the next Play.
    void SetClip(AudioSourceId id, AudioClipPtr clip);
    void SetPosition(AudioSourceId id, const Vector3& position);
    void SetSpatialBlend(AudioSourceId id, float blend);
    void SetVolume(AudioSourceId id, float volume);
    // Must be positive and finite (ArgumentOutOfRangeError).
    void SetPitch(AudioSourceId id, float pitch);
    void SetLoop(AudioSourceId id, bool loop);
    void SetMute(AudioSourceId id, bool mute);
    void SetDopplerLevel(AudioSourceId id, float level);
    // maxDistance must be positive and finite.
    void SetRollOff(AudioSourceId id, RollOffCurve curve, float maxDistance);
    void SetOutputGroup(AudioSourceId id, AudioMixerGroupId group);

    // Starts the clip from its beginning; a source without a clip, or with an empty one, ends up stopped.
    void Play(AudioSourceId id);
    void Stop(AudioSourceId id);
    // A sound held by the global pause still counts as playing.
    bool IsPlaying(AudioSourceId id) const;
    // Seconds into the clip.
    double PlaybackTime(AudioSourceId id) const;

    AudioMixerGroupId CreateMixerGroup(std::string name);
    const std::string& MixerGroupName(AudioMixerGroupId group) const;
    void SetMixerGroupGain(AudioMixerGroupId group, float gain);
    float MixerGroupGain(AudioMixerGroupId group) const;

    void SetListener(const AudioListenerPose& pose);
    const AudioListenerPose& Listener() const { return _listener; }

    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    // The level the source is heard at now: volume, mute, group gain and, for its positional part,
    // the roll-off at its distance from the listener.
    float EffectiveGain(AudioSourceId id) const;

    // Once a frame with the frame's unscaled time.
    void Update(double deltaTime);

protected:
    AudioDevice() = default;

    virtual void OnSourceCreated(AudioSourceId) {}
    virtual void OnSourceDestroyed(AudioSourceId) {}
    virtual void OnClipChanged(AudioSourceId) {}
    // Level, pitch, loop or position of one source.
    virtual void OnSourceChanged(AudioSourceId) {}
    // Listener or group gains: every source's level may have changed.
    virtual void OnMixChanged() {}
    virtual void OnPlay(AudioSourceId id) = 0;
    virtual void OnStop(AudioSourceId id) = 0;
    virtual bool OnIsPlaying(AudioSourceId id) const = 0;
    virtual double OnPlaybackTime(AudioSourceId id) const = 0;
    virtual void OnPausedChanged() {}
    virtual void OnUpdate(double) {}

private:
    struct MixerGroup {
        std::string name;
        float gain = 1;
    };

    AudioSourceSettings& Find(AudioSourceId id);
    const MixerGroup& FindGroup(AudioMixerGroupId group) const;

    std::map<AudioSourceId, AudioSourceSettings> _sources;
    std::map<AudioMixerGroupId, MixerGroup> _groups;
    AudioSourceId _nextSource = 1;
    AudioMixerGroupId _nextGroup = 1;
    AudioListenerPose _listener;
    bool _paused = false;
};

}  // namespace engine
