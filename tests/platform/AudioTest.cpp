/*
 * Checks audio at three levels: mixing voices into samples, timing and recording the plays of a
 * source in a scene, and opening a mixer with or without an SDL device. The mixing tests pull
 * frames by hand, and each pull carries on where the last one ended. The source tests step the
 * engine clock and inspect the list of plays, where a stop time marks a voice that was cut off.
 * The device tests must choose the SDL driver before they create a mixer.
 */
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"
#include "platform/media/AudioVoiceMix.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A clip whose frame k holds (k + 1) / 1000 on channel 0 and its negative on channel 1.
std::shared_ptr<engine::AudioClip> Ramp(std::string name, std::size_t frames, int rateHz, int channels = 1)
{
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRateHz = rateHz;
    clip->channels = channels;
    for (std::size_t k = 0; k < frames; ++k)
    {
        for (int c = 0; c < channels; ++c)
        {
            float value = static_cast<float>(k + 1) / 1000.0f;
            clip->samples.push_back(c == 0 ? value : -value);
        }
    }
    return clip;
}

// The frame count is cut to a whole number: 0.01 s at 22050 Hz is 220.5 frames and gives 220, a
// clip slightly shorter than asked.
std::shared_ptr<engine::AudioClip> Seconds(std::string name, float seconds, int rateHz = 22050)
{
    return Ramp(std::move(name), static_cast<std::size_t>(seconds * static_cast<float>(rateHz)), rateHz);
}

std::vector<float> MixFrames(engine::AudioVoiceMix& mix, std::size_t frames)
{
    // The buffer starts at 99, far outside the clamped range, so a sample that Mix fails to write
    // shows up in the caller's checks.
    std::vector<float> out(frames * static_cast<std::size_t>(mix.OutputChannels()), 99.0f);
    mix.Mix(out.data(), frames);
    return out;
}

struct RateCase
{
    int clipRateHz;
    int outputRateHz;
    // Output frames the 8-frame clip lasts.
    std::size_t outputFrames;
    // Channel 0 of the first output frames.
    std::vector<float> head;
    friend void PrintTo(const RateCase& rate, std::ostream* os)
    {
        *os << rate.clipRateHz << " Hz to " << rate.outputRateHz << " Hz";
    }
};

class ResampleTest : public ::testing::TestWithParam<RateCase>
{};

TEST_P(ResampleTest, AVoiceLastsItsLengthAtTheOutputRateAndInterpolatesBetweenFrames)
{
    const RateCase& rate = GetParam();
    engine::AudioVoiceMix mix(rate.outputRateHz, 2);
    mix.Add(7, Ramp("r", 8, rate.clipRateHz));
    // Mixing stops one frame short of the end to pin the voice's last frame: at 22050 to 44100 Hz,
    // 15 of 16 frames are mixed here and the single one after must finish it.
    std::vector<float> out = MixFrames(mix, rate.outputFrames - 1);
    // The output is interleaved stereo, so frame k sits at 2k and 2k + 1. A head may hold at most
    // outputFrames - 1 values, as no more frames have been mixed yet.
    for (std::size_t k = 0; k < rate.head.size(); ++k)
    {
        EXPECT_NEAR(out[2 * k], rate.head[k], 1e-6) << "frame " << k;
        EXPECT_EQ(out[2 * k + 1], out[2 * k]) << "a mono clip is heard on both channels";
    }
    EXPECT_EQ(mix.VoiceCount(), 1u) << "one output frame is still due";
    MixFrames(mix, 1);
    EXPECT_EQ(mix.VoiceCount(), 0u);
    for (float sample : MixFrames(mix, 4))
    {
        EXPECT_EQ(sample, 0.0f) << "silence once the voice has played out";
    }
}

// A voice moves on by clip rate / output rate for each output frame. At 22050 to 44100 Hz that is
// half a frame, so output frame 1 lies midway between 0.001 and 0.002. At 48000 to 24000 Hz it is
// two, so clip frames 0, 2 and 4 are heard.
INSTANTIATE_TEST_SUITE_P(
    Rates, ResampleTest,
    ::testing::Values(RateCase { 22050, 44100, 16, { 0.001f, 0.0015f, 0.002f, 0.0025f } },
                      RateCase { 48000, 48000, 8, { 0.001f, 0.002f, 0.003f } },
                      RateCase { 48000, 24000, 4, { 0.001f, 0.003f, 0.005f } }),
    [](const ::testing::TestParamInfo<RateCase>& info) {
        return std::to_string(info.param.clipRateHz) + "To" + std::to_string(info.param.outputRateHz);
    });

TEST(AudioVoiceMixTest, VoicesAddUpClampAndStopAtOnceWhenRemoved)
{
    engine::AudioVoiceMix mix(1000, 1);
    auto loud = std::make_shared<engine::AudioClip>();
    loud->name = "loud";
    loud->sampleRateHz = 1000;
    loud->samples.assign(100, 0.75f);
    mix.Add(1, loud);
    mix.Add(2, Ramp("ramp", 100, 1000));
    std::vector<float> out = MixFrames(mix, 2);
    EXPECT_EQ(out, (std::vector<float> { 0.751f, 0.752f }));
    mix.Add(3, loud);
    EXPECT_EQ(MixFrames(mix, 1), std::vector<float> { 1.0f }) << "the sum is clamped";
    mix.Remove(1);
    mix.Remove(3);
    // Voice 42 was never added, and removing it must change nothing. The ramp has played three
    // frames by now, the clamped one included, so its next value is 0.004.
    mix.Remove(42);
    EXPECT_NEAR(MixFrames(mix, 1)[0], 0.004f, 1e-6);
    mix.Add(4, std::make_shared<engine::AudioClip>());
    EXPECT_EQ(mix.VoiceCount(), 1u) << "a clip without samples is not a voice";
}

TEST(AudioVoiceMixTest, AStereoClipIsAveragedOnAMonoOutput)
{
    engine::AudioVoiceMix mono(8000, 1);
    auto clip = Ramp("s", 4, 8000, 2);
    // Samples alternate between channels, so index 1 is channel 1 of frame 0. Ramp left -0.001
    // there, which would average with 0.001 to zero and look like silence; 0.003 gives 0.002.
    clip->samples[1] = 0.003f; // frame 0: 0.001 left, 0.003 right
    mono.Add(1, clip);
    EXPECT_NEAR(MixFrames(mono, 1)[0], 0.002f, 1e-6);
}

struct SourceFixture : ::testing::Test
{
    engine::testing::TestWorld world;
    engine::AudioSource* source { nullptr };

    void SetUp() override
    {
        world.Scenes().Register("S", [this](engine::Scene& scene) {
            source = &scene.CreateObject("speaker").AddComponent<engine::AudioSource>();
        });
        world.Load("S");
    }
    const std::deque<engine::AudioPlay>& Plays() { return world.Audio().Plays(); }
};

TEST_F(SourceFixture, AOneShotPlaysForItsLengthOnTheEngineClockExactly)
{
    EXPECT_FALSE(world.Audio().IsHeard());
    double start = world.GetRuntime().GetTime().UnscaledTimeSeconds();
    source->PlayOneShot(Seconds("01", 1.0f));
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].clipName, "01");
    EXPECT_EQ(Plays()[0].startSeconds, start);
    EXPECT_FLOAT_EQ(static_cast<float>(Plays()[0].lengthSeconds), 1.0f);
    EXPECT_EQ(Plays()[0].kind, engine::PlayKind::OneShot);
    EXPECT_EQ(Plays()[0].source, "AudioSource on 'speaker'");
    EXPECT_EQ(source->Clip(), nullptr) << "a one-shot does not become the source's clip";
    EXPECT_TRUE(source->IsPlaying());
    world.Play(59);
    EXPECT_TRUE(source->IsPlaying()) << "59 frames are less than a second";
    world.Play(1);
    EXPECT_FALSE(source->IsPlaying()) << "over in the frame that reaches its end";
    // Running out is not a stop, so the stop time stays unset.
    EXPECT_FALSE(Plays()[0].stopSeconds);
}

TEST_F(SourceFixture, TimingFollowsTheUnscaledClockSoAPausedGameStillHearsItsSounds)
{
    world.GetRuntime().GetTime().SetTimeScale(0);
    source->PlayOneShot(Seconds("fail", 0.5f));
    // Thirty frames are 0.5 s on the unscaled clock, just the clip's length, while the scaled
    // clock must show one sixtieth and not half a second.
    world.Play(30);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(world.GetRuntime().GetTime().TimeSeconds(), 1.0 / 60, 1e-6) << "scaled time stood still";
}

TEST_F(SourceFixture, OneShotsOverlapPlayRestartsTheClipAndStopEndsEverything)
{
    auto page = Seconds("page", 1.0f);
    auto success = Seconds("success", 0.25f);
    source->SetClip(page);
    source->Play();
    world.Play(6);
    source->PlayOneShot(success);
    world.Play(6);
    source->Play();
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_EQ(Plays()[0].kind, engine::PlayKind::Clip);
    ASSERT_TRUE(Plays()[0].stopSeconds) << "the restart ended the clip's first voice";
    EXPECT_DOUBLE_EQ(*Plays()[0].stopSeconds, Plays()[2].startSeconds);
    EXPECT_FALSE(Plays()[1].stopSeconds) << "the one-shot goes on over the restart";
    EXPECT_NEAR(Plays()[2].startSeconds - Plays()[1].startSeconds, 0.1, 1e-6);

    world.Play(54);
    EXPECT_TRUE(source->IsPlaying()) << "the restarted clip has a sixtieth left";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_TRUE(Plays()[2].stopSeconds);
    // The one-shot began at frame 6 and lasted 15, so it was over at frame 21, well before Stop.
    EXPECT_FALSE(Plays()[1].stopSeconds) << "a voice already over is not stopped again";
}

TEST_F(SourceFixture, EmptyClipsPlayNothingAndDisablingTheSourceSilencesIt)
{
    // A null clip, a clip without samples and a source with no clip set must each start no voice
    // and leave no record.
    source->PlayOneShot(nullptr);
    source->PlayOneShot(std::make_shared<engine::AudioClip>());
    source->Play();
    EXPECT_TRUE(Plays().empty());
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(Seconds("01", 2.0f));
    // Two seconds of sound have only just begun, so the silence must come from the disabling,
    // which counts as a stop and sets the stop time.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_TRUE(Plays()[0].stopSeconds);
}

TEST_F(SourceFixture, TheRecordKeepsTheMostRecentPlays)
{
    auto tick = Seconds("tick", 0.01f);
    for (std::size_t i = 0; i < engine::AudioMixer::kKeptPlays + 5; ++i)
    {
        source->PlayOneShot(tick);
    }
    EXPECT_EQ(Plays().size(), engine::AudioMixer::kKeptPlays);
    // Voice ids count up from 1, so five plays past the limit push out voices 1 to 5.
    EXPECT_EQ(Plays().front().voice, 6u) << "the five oldest went";
}

// Sets an environment variable for one test; SDL reads its driver choice when audio starts.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(m_name); }

private:
    const char* m_name;
};

TEST(AudioDeviceTest, AMixerWithADeviceMixesTheVoicesItStartsUntilTheyStop)
{
    // Declared before the mixer, so the driver is chosen when the mixer is built and stays set
    // until it is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    engine::Time clock;
    auto capture = std::make_shared<engine::CaptureSink>();
    // The mixer logs its output while it is being built, so the capture has to be attached first.
    auto attached = engine::Log::Attach(capture);
    engine::AudioMixer mixer(clock, { .output = engine::AudioOutput::Device, .deviceRateHz = 22050 });
    ASSERT_TRUE(mixer.IsHeard()) << "the dummy driver is a device";
    EXPECT_TRUE(capture->Contains(engine::Severity::Info, "Audio output: dummy, 22050 Hz, 2 channels"));
    // Long enough that the device thread cannot play it out while the test looks.
    engine::VoiceId voice = mixer.Start(Seconds("long", 600.0f, 1000), engine::PlayKind::OneShot, "test");
    EXPECT_EQ(mixer.DeviceVoiceCount(), 1u);
    mixer.Stop(voice);
    EXPECT_EQ(mixer.DeviceVoiceCount(), 0u);
    EXPECT_EQ(mixer.Plays().size(), 1u);
}

TEST(AudioDeviceTest, WithoutADeviceTheMixerSaysSoAndRunsSilent)
{
    // No driver has this name, so opening a device fails even on a machine with sound hardware.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::Time clock;
    auto capture = std::make_shared<engine::CaptureSink>();
    auto attached = engine::Log::Attach(capture);
    engine::AudioMixer mixer(clock);
    EXPECT_FALSE(mixer.IsHeard());
    ASSERT_EQ(capture->Lines().size(), 1u);
    EXPECT_EQ(capture->Lines()[0].severity, engine::Severity::Warning);
    EXPECT_TRUE(capture->Lines()[0].text.starts_with("No audio output device ("));
    EXPECT_TRUE(capture->Lines()[0].text.ends_with("); sounds are timed and recorded but not heard"));
    EXPECT_NE(mixer.Start(Seconds("01", 1.0f), engine::PlayKind::OneShot, "test"), 0u);
    EXPECT_EQ(mixer.Plays().size(), 1u) << "still recorded";
    EXPECT_EQ(mixer.DeviceVoiceCount(), 0u);
}

} // namespace
