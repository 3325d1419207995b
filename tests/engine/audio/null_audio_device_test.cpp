/*
 * Exercises an audio device that keeps the state of its sources without needing an output: what is
 * playing, how far it has got and how loud it would be. Update moves the playback time, so a test
 * decides exactly when a sound ends. Each source has its own clip and settings, while the pause,
 * the listener and the mixer groups belong to the device and affect the sources together. The last
 * test checks which device is chosen when one is opened.
 */
#include "engine/audio/null_audio_device.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// A silent clip of the given length at 1000 frames a second, so lengths are exact.
AudioClipPtr Clip(double seconds, int channels = 1) {
    // The cast drops fractions of a frame, so use lengths of whole milliseconds. The sample count
    // is frames times channels.
    const auto frames = static_cast<std::size_t>(seconds * 1000);
    return std::make_shared<const AudioClip>("clip", 1000, channels, std::vector<std::int16_t>(frames * channels));
}

class NullAudioDeviceTest : public ::testing::Test {
protected:
    NullAudioDeviceTest() : source(device.CreateSource()) {}

    // Declared before source because members are built in declaration order, and source is created
    // by a call on this device.
    NullAudioDevice device;
    AudioSourceId source;
};

TEST_F(NullAudioDeviceTest, SoundEndsAfterItsClipLengthOfUpdates) {
    device.SetClip(source, Clip(0.5));
    // Setting a clip does not start it.
    EXPECT_FALSE(device.IsPlaying(source));
    device.Play(source);
    EXPECT_TRUE(device.IsPlaying(source));
    device.Update(0.25);
    EXPECT_TRUE(device.IsPlaying(source));
    EXPECT_DOUBLE_EQ(device.PlaybackTime(source), 0.25);
    device.Update(0.125);
    EXPECT_TRUE(device.IsPlaying(source));
    // 0.25 + 0.125 + 0.125 reaches exactly 0.5: a sound is over once its time equals the clip
    // length, and its playback time then reads 0. These steps are exact in binary, so no rounding
    // blurs the boundary.
    device.Update(0.125);
    EXPECT_FALSE(device.IsPlaying(source));
    EXPECT_EQ(device.PlaybackTime(source), 0);
}

TEST_F(NullAudioDeviceTest, PitchLoopAndPauseShapeTheTiming) {
    device.SetClip(source, Clip(0.5));
    device.SetPitch(source, 2);
    device.Play(source);
    // At pitch 2, 0.25 seconds of updates use up the 0.5 second clip.
    device.Update(0.25);
    EXPECT_FALSE(device.IsPlaying(source)) << "twice the speed, half the time";

    device.SetPitch(source, 1);
    device.SetLoop(source, true);
    device.Play(source);
    device.Update(0.5);
    // A loop keeps the remainder when it wraps: 0.5 + 0.625 = 1.125 seconds is two full passes of
    // 0.5 and 0.125 into the third.
    device.Update(0.625);
    EXPECT_TRUE(device.IsPlaying(source));
    EXPECT_DOUBLE_EQ(device.PlaybackTime(source), 0.125);

    device.SetPaused(true);
    // Time passed during a pause is dropped, not caught up on resume, however long it was.
    device.Update(10);
    EXPECT_TRUE(device.IsPlaying(source)) << "a paused sound still counts as playing";
    EXPECT_DOUBLE_EQ(device.PlaybackTime(source), 0.125);
    device.SetPaused(false);
    device.Update(0.125);
    EXPECT_DOUBLE_EQ(device.PlaybackTime(source), 0.25);
}

TEST_F(NullAudioDeviceTest, PlayRestartsStopEndsAndNewClipStops) {
    device.SetClip(source, Clip(1));
    device.Play(source);
    device.Update(0.5);
    // Play on a source that is already playing starts it from the beginning and counts as another
    // play.
    device.Play(source);
    EXPECT_EQ(device.PlaybackTime(source), 0);
    EXPECT_EQ(device.PlayCount(source), 2);

    device.Stop(source);
    EXPECT_FALSE(device.IsPlaying(source));

    device.Play(source);
    // The new clip has the same length and content, and still the source stops.
    device.SetClip(source, Clip(1));
    EXPECT_FALSE(device.IsPlaying(source)) << "a new clip waits for Play";
}

TEST_F(NullAudioDeviceTest, NothingToPlayLeavesTheSourceStopped) {
    // No clip at all, and a clip without frames.
    const std::vector<AudioClipPtr> clips = {nullptr, Clip(0)};
    for (const AudioClipPtr& clip : clips) {
        device.SetClip(source, clip);
        // Looping must not turn a zero length clip into a sound that plays forever. Such a Play
        // isn't counted either.
        device.SetLoop(source, true);
        device.Play(source);
        EXPECT_FALSE(device.IsPlaying(source));
        EXPECT_EQ(device.PlayCount(source), 0);
    }
}

TEST_F(NullAudioDeviceTest, SourcesKeepTheirOwnStateAndSettings) {
    const AudioSourceId other = device.CreateSource();
    device.SetClip(source, Clip(0.25));
    device.SetClip(other, Clip(1, 2));
    device.Play(source);
    device.Play(other);
    // Long enough to end the 0.25 second clip but not the 1 second one.
    device.Update(0.5);
    EXPECT_FALSE(device.IsPlaying(source));
    EXPECT_TRUE(device.IsPlaying(other));

    device.SetPosition(other, {1, 2, 3});
    device.SetSpatialBlend(other, 1);
    device.SetDopplerLevel(other, 0);
    device.SetRollOff(other, RollOffCurve{{0, 1}, {1, 0}}, 20);
    const AudioSourceSettings& s = device.Source(other);
    EXPECT_EQ(s.position, Vector3(1, 2, 3));
    EXPECT_EQ(s.spatialBlend, 1);
    EXPECT_EQ(s.dopplerLevel, 0);
    EXPECT_EQ(s.maxDistance, 20);
    EXPECT_EQ(s.rollOff.Keys().size(), 2u);
    EXPECT_EQ(s.clip->Channels(), 2);
    // The settings made on the other source have not leaked into this one.
    EXPECT_EQ(device.Source(source).spatialBlend, 0);
}

TEST_F(NullAudioDeviceTest, GainFollowsVolumeMuteGroupAndRollOff) {
    const AudioMixerGroupId group = device.CreateMixerGroup("Master");
    // The expected gain is the volume, limited to 1, times the group gain times (1 - blend + blend
    // * roll-off), or 0 when muted. For "half positional" that is 0.5 + 0.5 * 0.5 = 0.75, and for
    // "everything" 0.5 * 0.5 * 0.75 = 0.1875.
    struct Case {
        const char* name;
        float volume;
        bool mute;
        float groupGain;
        float blend;
        float distance;
        float gain;
    };
    // Roll-off is a straight line from 1 at the listener to 0 at 10 units.
    const Case cases[] = {
        {"flat ignores distance", 0.5f, false, 1, 0, 50, 0.5f},
        {"muted", 1, true, 1, 0, 0, 0},
        {"muted positional", 1, true, 1, 1, 1, 0},
        {"group gain scales", 0.8f, false, 0.5f, 0, 0, 0.4f},
        {"halfway out", 1, false, 1, 1, 5, 0.5f},
        {"past the maximum distance", 1, false, 1, 1, 15, 0},
        {"half positional", 1, false, 1, 0.5f, 5, 0.75f},
        {"everything", 0.5f, false, 0.5f, 1, 2.5f, 0.1875f},
        {"volume clamped", 3, false, 1, 0, 0, 1},
    };
    device.SetOutputGroup(source, group);
    device.SetRollOff(source, RollOffCurve{{0, 1}, {1, 0}}, 10);
    // The listener stands away from the origin and the source shares its z of 4, so the x
    // coordinate alone is the distance. Measuring from the origin would give wrong gains.
    device.SetListener({Vector3(0, 0, 4), Vector3(0, 0, 1), Vector3(0, 1, 0)});
    // Every pass sets all five varying values, so no case depends on the one before it.
    for (const Case& c : cases) {
        device.SetVolume(source, c.volume);
        device.SetMute(source, c.mute);
        device.SetMixerGroupGain(group, c.groupGain);
        device.SetSpatialBlend(source, c.blend);
        device.SetPosition(source, Vector3(c.distance, 0, 4));
        EXPECT_NEAR(device.EffectiveGain(source), c.gain, 1e-6f) << c.name;
    }
}

TEST_F(NullAudioDeviceTest, ListenerMoveChangesPositionalGain) {
    device.SetSpatialBlend(source, 1);
    device.SetRollOff(source, RollOffCurve{{0, 1}, {1, 0}}, 10);
    // Ten units is where the roll-off reaches 0.
    device.SetPosition(source, {10, 0, 0});
    EXPECT_EQ(device.EffectiveGain(source), 0);
    // Only the listener moves. The source is now 2 units away, so the gain is 1 - 2 / 10 = 0.8,
    // without any call on the source.
    device.SetListener({Vector3(8, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)});
    EXPECT_FLOAT_EQ(device.EffectiveGain(source), 0.8f);
}

TEST_F(NullAudioDeviceTest, BadCallsAreClearErrors) {
    // NaN fails every ordered comparison, so a plain "less than the minimum" test would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(device.Play(999), KeyNotFoundError);
    EXPECT_THROW(device.IsPlaying(999), KeyNotFoundError);
    EXPECT_THROW(device.SetOutputGroup(source, 77), KeyNotFoundError);
    EXPECT_THROW(device.SetMixerGroupGain(77, 1), KeyNotFoundError);
    // Pitch must be above zero, so zero itself is refused too.
    EXPECT_THROW(device.SetPitch(source, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(device.SetPitch(source, -1), ArgumentOutOfRangeError);
    EXPECT_THROW(device.SetVolume(source, nan), ArgumentOutOfRangeError);
    EXPECT_THROW(device.SetPosition(source, {nan, 0, 0}), ArgumentOutOfRangeError);
    EXPECT_THROW(device.SetRollOff(source, {}, 0), ArgumentOutOfRangeError);
    // The direction the listener faces is a zero vector, which points nowhere.
    EXPECT_THROW(device.SetListener({Vector3(0), Vector3(0), Vector3(0, 1, 0)}), ArgumentOutOfRangeError);
    EXPECT_EQ(device.Source(source).pitch, 1) << "a rejected value changes nothing";

    // Once destroyed, an id is unknown to the device: using it or destroying it a second time
    // throws.
    device.DestroySource(source);
    EXPECT_FALSE(device.HasSource(source));
    EXPECT_THROW(device.SetVolume(source, 1), KeyNotFoundError);
    EXPECT_THROW(device.DestroySource(source), KeyNotFoundError);
}

TEST(AudioBackendTest, HeadlessGetsTheNullDeviceAndNoDeviceFallsBackWithOneLine) {
    std::vector<std::string> lines;
    // The sink writes to a local list by reference, so the previous sink has to be back in place
    // before the test ends.
    const Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(OpenAudioDevice(true)->BackendName(), "null");
    EXPECT_TRUE(lines.empty());

    const auto device = OpenAudioDevice(false);
    Log::SetSink(previous);
    // The result depends on the machine: either a real device opens without logging, or the null
    // device comes with exactly one line.
    if (device->BackendName() == "openal") {
        EXPECT_TRUE(lines.empty());
    } else {
        EXPECT_EQ(device->BackendName(), "null");
        EXPECT_EQ(lines, std::vector<std::string>{"audio: no output device, sound is off"});
    }
}

}  // namespace
}  // namespace engine
