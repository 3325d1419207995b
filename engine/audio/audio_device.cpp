/*
 * Keeps the settings of sources, mixer groups and the listener, and tells the backend about
 * changes through the On... hooks. Public calls validate their input and look up the id first,
 * then store the new state, then call the hook, so a backend reads settings that are already
 * current. EffectiveGain combines source, group and listener state into the one level a backend
 * needs.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.h"

namespace engine {
namespace {

float Finite(float value, const char* what) {
    if (!std::isfinite(value)) throw ArgumentOutOfRangeError(std::string("audio ") + what + " must be finite");
    return value;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

AudioSourceId AudioDevice::CreateSource() {
    // Ids only count upwards, so a stale id is not handed to a newer source.
    const AudioSourceId id = _nextSource++;
    _sources.emplace(id, AudioSourceSettings{});
    // The settings are in place before the hook so that the backend can read them; if the hook
    // fails, the entry is removed and no half-created source remains.
    try {
        OnSourceCreated(id);
    } catch (...) {
        _sources.erase(id);
        throw;
    }
    return id;
}

void AudioDevice::DestroySource(AudioSourceId id) {
    // Called only for its exception on an unknown id. The entry is erased after the hook, which
    // can therefore still look the source up.
    Find(id);
    OnSourceDestroyed(id);
    _sources.erase(id);
}

const AudioSourceSettings& AudioDevice::Source(AudioSourceId id) const {
    const auto it = _sources.find(id);
    if (it == _sources.end()) throw KeyNotFoundError("audio source " + std::to_string(id) + " does not exist");
    return it->second;
}

AudioSourceSettings& AudioDevice::Find(AudioSourceId id) {
    const auto it = _sources.find(id);
    if (it == _sources.end()) throw KeyNotFoundError("audio source " + std::to_string(id) + " does not exist");
    return it->second;
}

const AudioDevice::MixerGroup& AudioDevice::FindGroup(AudioMixerGroupId group) const {
    const auto it = _groups.find(group);
    if (it == _groups.end()) throw KeyNotFoundError("audio mixer group " + std::to_string(group) + " does not exist");
    return it->second;
}

void AudioDevice::SetClip(AudioSourceId id, AudioClipPtr clip) {
    AudioSourceSettings& source = Find(id);
    // Playback stops while the old clip is still held by the source, before the pointer to it is
    // replaced.
    OnStop(id);
    source.clip = std::move(clip);
    OnClipChanged(id);
}

void AudioDevice::SetPosition(AudioSourceId id, const Vector3& position) {
    if (!IsFinite(position)) throw ArgumentOutOfRangeError("audio position must be finite");
    Find(id).position = position;
    OnSourceChanged(id);
}

void AudioDevice::SetSpatialBlend(AudioSourceId id, float blend) {
    Find(id).spatialBlend = std::clamp(Finite(blend, "spatial blend"), 0.0f, 1.0f);
    OnSourceChanged(id);
}

void AudioDevice::SetVolume(AudioSourceId id, float volume) {
    Find(id).volume = std::clamp(Finite(volume, "volume"), 0.0f, 1.0f);
    OnSourceChanged(id);
}

void AudioDevice::SetPitch(AudioSourceId id, float pitch) {
    if (!(Finite(pitch, "pitch") > 0)) throw ArgumentOutOfRangeError("audio pitch must be positive");
    Find(id).pitch = pitch;
    OnSourceChanged(id);
}

void AudioDevice::SetLoop(AudioSourceId id, bool loop) {
    Find(id).loop = loop;
    OnSourceChanged(id);
}

void AudioDevice::SetMute(AudioSourceId id, bool mute) {
    Find(id).mute = mute;
    OnSourceChanged(id);
}

void AudioDevice::SetDopplerLevel(AudioSourceId id, float level) {
    Find(id).dopplerLevel = std::max(Finite(level, "doppler level"), 0.0f);
}

void AudioDevice::SetRollOff(AudioSourceId id, RollOffCurve curve, float maxDistance) {
    // Must be positive because EffectiveGain divides by it. The checks precede any assignment, so
    // a refused call changes nothing.
    if (!(Finite(maxDistance, "maximum distance") > 0))
        throw ArgumentOutOfRangeError("audio maximum distance must be positive");
    AudioSourceSettings& source = Find(id);
    source.rollOff = std::move(curve);
    source.maxDistance = maxDistance;
    OnSourceChanged(id);
}

void AudioDevice::SetOutputGroup(AudioSourceId id, AudioMixerGroupId group) {
    // An unknown group is refused here, so that EffectiveGain does not later throw while looking
    // it up.
    if (group != NoMixerGroup) FindGroup(group);
    Find(id).outputGroup = group;
    OnSourceChanged(id);
}

void AudioDevice::Play(AudioSourceId id) {
    const AudioSourceSettings& source = Find(id);
    // Nothing to play counts as a stop, which also ends whatever the source was playing before.
    if (!source.clip || source.clip->FrameCount() == 0) {
        OnStop(id);
        return;
    }
    OnPlay(id);
}

void AudioDevice::Stop(AudioSourceId id) {
    Find(id);
    OnStop(id);
}

bool AudioDevice::IsPlaying(AudioSourceId id) const {
    Source(id);
    return OnIsPlaying(id);
}

double AudioDevice::PlaybackTime(AudioSourceId id) const {
    Source(id);
    return OnPlaybackTime(id);
}

AudioMixerGroupId AudioDevice::CreateMixerGroup(std::string name) {
    const AudioMixerGroupId group = _nextGroup++;
    _groups.emplace(group, MixerGroup{std::move(name), 1.0f});
    return group;
}

const std::string& AudioDevice::MixerGroupName(AudioMixerGroupId group) const { return FindGroup(group).name; }

void AudioDevice::SetMixerGroupGain(AudioMixerGroupId group, float gain) {
    // Throws for an unknown group; the index operator below would otherwise quietly create one.
    FindGroup(group);
    _groups[group].gain = std::max(Finite(gain, "mixer gain"), 0.0f);
    OnMixChanged();
}

float AudioDevice::MixerGroupGain(AudioMixerGroupId group) const { return FindGroup(group).gain; }

void AudioDevice::SetListener(const AudioListenerPose& pose) {
    if (!IsFinite(pose.position) || !IsFinite(pose.forward) || !IsFinite(pose.up))
        throw ArgumentOutOfRangeError("audio listener pose must be finite");
    // Zero vectors have no direction to orient the listener by.
    if (glm::length(pose.forward) == 0 || glm::length(pose.up) == 0)
        throw ArgumentOutOfRangeError("audio listener needs a forward and an up direction");
    _listener = pose;
    OnMixChanged();
}

void AudioDevice::SetPaused(bool paused) {
    // Repeating the current state does not reach the backend, so the hook runs only on real
    // transitions.
    if (_paused == paused) return;
    _paused = paused;
    OnPausedChanged();
}

float AudioDevice::EffectiveGain(AudioSourceId id) const {
    const AudioSourceSettings& source = Source(id);
    if (source.mute) return 0.0f;
    float level = source.volume;
    if (source.outputGroup != NoMixerGroup) level *= FindGroup(source.outputGroup).gain;
    if (source.spatialBlend > 0) {
        const float distance = glm::length(source.position - _listener.position);
        const float rollOff = source.rollOff.Evaluate(distance / source.maxDistance);
        // Blends between no attenuation at 0 and the full curve at 1: a roll-off of 0.2 with a
        // blend of 0.5 multiplies the level by 0.6. Distance reaches the curve as a fraction of
        // maxDistance, and can exceed 1.
        level *= 1.0f + (rollOff - 1.0f) * source.spatialBlend;
    }
    return std::max(level, 0.0f);
}

void AudioDevice::Update(double deltaTime) {
    // Negative or non-finite steps become 0, so backends never see time run backwards.
    OnUpdate(std::isfinite(deltaTime) ? std::max(deltaTime, 0.0) : 0.0);
}

std::vector<AudioSourceId> AudioDevice::SourceIds() const {
    // A copy of the ids, so a caller can destroy sources while walking the list.
    std::vector<AudioSourceId> ids;
    ids.reserve(_sources.size());
    for (const auto& [id, source] : _sources) ids.push_back(id);
    return ids;
}

}  // namespace engine
