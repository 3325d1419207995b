/*
 * Checks that tones are rendered to 16-bit mono clips with the right length, level and faded ends,
 * that noise repeats for equal seeds, that sequences join end to end, and that bad values are
 * refused. The tests describe a tone, render it through Make or Sequence and inspect the samples.
 */
#include "engine/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/wav_file.h"
#include "engine/base/errors.h"

namespace engine {
namespace {

// Largest absolute sample in the half-open range [from, to); an empty range gives 0. The caller
// keeps the range within the clip. The clips are mono, so sample and frame indices agree.
int Peak(const AudioClip& clip, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(clip.Samples()[i])));
    return peak;
}

TEST(ClipSynthTest, ToneHasItsLengthLevelAndSilentEnds) {
    for (const auto waveform : {ClipSynth::Waveform::Sine, ClipSynth::Waveform::Square,
                                ClipSynth::Waveform::Triangle, ClipSynth::Waveform::Noise}) {
        const ClipSynth::Tone tone{.waveform = waveform, .startFrequency = 880, .endFrequency = 220,
                                   .duration = 0.2f, .volume = 0.5f};
        const AudioClipPtr clip = ClipSynth::Make("beep", tone, 10000);
        // 0.2 seconds at 10000 frames a second.
        ASSERT_EQ(clip->FrameCount(), 2000u);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Samples().front(), 0);
        EXPECT_EQ(clip->Samples().back(), 0);
        // Half volume limits samples to 16383; the extra 1 allows for rounding.
        EXPECT_LE(Peak(*clip, 0, 2000), 32767 / 2 + 1);
        // The sustained middle is loud; the last millisecond of the release is nearly silent.
        EXPECT_GT(Peak(*clip, 500, 1500), 32767 / 2 * 0.6);
        // Ten frames at this rate are one millisecond.
        EXPECT_LT(Peak(*clip, 1990, 2000), 32767 / 2 * 0.2);
    }
}

TEST(ClipSynthTest, NoiseFollowsItsSeedAndSequencesJoin) {
    const ClipSynth::Tone a{.waveform = ClipSynth::Waveform::Noise, .duration = 0.05f, .seed = 7};
    ClipSynth::Tone b = a;
    b.seed = 8;
    // Each Make call renders afresh, so equal samples show that the noise depends on the seed and
    // not on earlier calls.
    EXPECT_EQ(ClipSynth::Make("a", a)->Samples(), ClipSynth::Make("a", a)->Samples());
    EXPECT_NE(ClipSynth::Make("a", a)->Samples(), ClipSynth::Make("b", b)->Samples());

    const std::vector<ClipSynth::Tone> tones = {a, b, a};
    const AudioClipPtr joined = ClipSynth::Sequence("joined", tones, 8000);
    // Each tone gives 0.05 * 8000 = 400 frames, joined with no gap or overlap.
    EXPECT_EQ(joined->FrameCount(), 3u * 400u);
    EXPECT_DOUBLE_EQ(joined->Length(), 0.15);
    // What the synth makes survives the file format unchanged.
    EXPECT_EQ(WavFile::Parse(WavFile::Encode(*joined), "joined")->Samples(), joined->Samples());
}

TEST(ClipSynthTest, OutOfRangeTonesAreRejected) {
    const std::vector<ClipSynth::Tone> cases = {
        {.duration = -1},
        {.volume = 1.5f},
        {.startFrequency = 20000},  // above half the sample rate
        {.envelope = {.sustain = 2}},
    };
    for (const ClipSynth::Tone& tone : cases) EXPECT_THROW(ClipSynth::Make("bad", tone), ArgumentOutOfRangeError);
    EXPECT_THROW(ClipSynth::Make("bad", {}, 0), ArgumentOutOfRangeError);
    // A zero duration is valid and gives an empty clip, unlike the negative one above.
    EXPECT_EQ(ClipSynth::Make("empty", {.duration = 0})->FrameCount(), 0u);
}

}  // namespace
}  // namespace engine
