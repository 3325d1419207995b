/*
 * Runs the OpenAL device against real output hardware and checks playing, pausing, empty clips and
 * the sharing of uploaded buffers. The fixture opens the device and redirects the log into a list,
 * and each test ends by expecting that list to be empty, so a problem the device logs fails the
 * test.
 */
#include "engine/audio/openal_audio_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/clip_synth.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// Runs only where an output device opens; build machines have none and skip.
class OpenAlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = OpenAlAudioDevice::TryOpen();
        // The skip returns from SetUp at once, so the log sink is not replaced in that case.
        if (!device) GTEST_SKIP() << "no audio output device";
        previousSink = Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp as well. Without the check it would install the
        // empty previousSink as the log's sink.
        if (device) Log::SetSink(previousSink);
    }

    std::unique_ptr<OpenAlAudioDevice> device;
    std::vector<std::string> lines;
    Log::Sink previousSink;
};

// Each call makes a new clip object; the index gives it a name of its own.
AudioClipPtr Beep(float seconds, int index = 0) {
    return ClipSynth::Make("beep" + std::to_string(index), {.duration = seconds, .volume = 0.1f});
}

TEST_F(OpenAlAudioDeviceTest, PlaysStopsAndPausesWithoutErrors) {
    const AudioMixerGroupId group = device->CreateMixerGroup("Master");
    const AudioSourceId source = device->CreateSource();
    device->SetClip(source, Beep(2));
    device->SetOutputGroup(source, group);
    device->SetSpatialBlend(source, 1);
    device->SetRollOff(source, RollOffCurve{{0, 1}, {1, 0}}, 10);
    device->SetPosition(source, {3, 0, 0});
    device->SetListener({Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)});
    device->SetMixerGroupGain(group, 0.5f);
    device->SetPitch(source, 1.5f);
    // Looping keeps the sound from ending by itself however long the checks take.
    device->SetLoop(source, true);
    // A muted source still counts as playing, so the test can run without being heard.
    device->SetMute(source, true);

    device->Play(source);
    EXPECT_TRUE(device->IsPlaying(source));
    device->SetPaused(true);
    EXPECT_TRUE(device->IsPlaying(source));
    const AudioSourceId late = device->CreateSource();
    device->SetClip(late, Beep(2));
    device->SetMute(late, true);
    device->Play(late);
    EXPECT_TRUE(device->IsPlaying(late)) << "a sound started during the pause waits for it to end";
    device->SetPaused(false);
    EXPECT_TRUE(device->IsPlaying(source));
    device->Stop(source);
    EXPECT_FALSE(device->IsPlaying(source));
    device->Update(0.016);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(OpenAlAudioDeviceTest, NothingToPlayLeavesTheSourceStopped) {
    const AudioSourceId source = device->CreateSource();
    device->Play(source);
    EXPECT_FALSE(device->IsPlaying(source));
    // The first Play had no clip at all; this one has a clip of zero length.
    device->SetClip(source, Beep(0));
    device->Play(source);
    EXPECT_FALSE(device->IsPlaying(source));
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(OpenAlAudioDeviceTest, OneUploadPerClipReleasedWithTheClip) {
    AudioClipPtr shared = Beep(0.1f, 1);
    const AudioSourceId a = device->CreateSource();
    const AudioSourceId b = device->CreateSource();
    device->SetClip(a, shared);
    device->SetClip(b, shared);
    // Two sources with the same clip object share one buffer.
    EXPECT_EQ(device->BufferCount(), 1u);
    // Source a still holds the shared clip, so its buffer stays and the new clip adds a second.
    device->SetClip(b, Beep(0.1f, 2));
    EXPECT_EQ(device->BufferCount(), 2u);

    device->SetClip(a, nullptr);
    // Drops the test's own reference. With a cleared and b destroyed, no source needs either clip,
    // and the count after the Update is zero.
    shared.reset();
    device->DestroySource(b);
    device->Update(0.016);
    EXPECT_EQ(device->BufferCount(), 0u);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
}  // namespace engine
