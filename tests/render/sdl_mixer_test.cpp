/*
 * Plays generated WAV files through the backend and checks the result both through its own queries
 * and straight from SDL_mixer's channel state. Two files of different length matter: the short one
 * ends by itself while the long one still plays, which frees a channel for reuse. Effects are
 * addressed by ids the test chooses, and the tests watch how those ids map to channels as sounds
 * end. The case of a missing device does without the fixture, because it must set the driver
 * variable before opening.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "platform/backend/sdl/sdl_mixer_backend.h"

using namespace vl;

namespace {

// A mono 16-bit 44.1 kHz sine tone.
std::string write_wav(const std::string& name, double seconds) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // files.
    const std::string path =
        ::testing::TempDir() + "mixer_" + std::to_string(getpid()) + "_" + name + ".wav";
    // n counts samples: 0.05 s gives 2205 samples and 4410 data bytes.
    const uint32_t rate = 44100, n = uint32_t(seconds * rate), bytes = n * 2;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return path;
    auto u32 = [f](uint32_t v) { fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { fwrite(&v, 2, 1, f); };
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header contributes 36.
    fwrite("RIFF", 1, 4, f); u32(36 + bytes); fwrite("WAVE", 1, 4, f);
    fwrite("fmt ", 1, 4, f); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    fwrite("data", 1, 4, f); u32(bytes);
    // The step through int16_t matters: converting a negative double straight to an unsigned type
    // is undefined.
    for (uint32_t i = 0; i < n; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.06))));
    fclose(f);
    return path;
}

bool wait_until(const std::function<bool()>& cond, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check, so a condition that came true during the final sleep still counts.
    return cond();
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer = SdlMixerBackend::open();
        ASSERT_TRUE(mixer) << "the dummy audio driver always opens";
        blip = write_wav("blip", 0.05);
        tone = write_wav("tone", 2.0);
    }
    void TearDown() override {
        // The backend goes before its files do. This also runs when SetUp failed, with a null
        // mixer and empty paths.
        mixer.reset();
        unlink(blip.c_str());
        unlink(tone.c_str());
    }
    std::unique_ptr<SdlMixerBackend> mixer;
    std::string blip, tone;
};

}  // namespace

TEST_F(MixerTest, EndedIdNeverStopsTheSoundThatReusedItsChannel) {
    ASSERT_TRUE(mixer->play_effect(1, blip, false, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(mixer->play_effect(2, tone, true, 1.5f, -0.5f, 0.5f));
    const int ch1 = mixer->channel_of(1), ch2 = mixer->channel_of(2);
    ASSERT_GE(ch1, 0);
    ASSERT_GE(ch2, 0);
    EXPECT_NE(ch1, ch2);
    EXPECT_FALSE(mixer->play_effect(2, blip, false, 1, 0, 1)) << "id still playing";
    // Gain times the effects volume, also for sounds already playing.
    EXPECT_EQ(Mix_Volume(ch2, -1), MIX_MAX_VOLUME / 2);
    // With a gain of 0.5 the channel stood at 64 of 128; halving the effects volume takes it to
    // 32. Passing -1 to Mix_Volume only reads.
    mixer->set_effects_volume(0.5f);
    EXPECT_EQ(Mix_Volume(ch2, -1), MIX_MAX_VOLUME / 4);

    ASSERT_TRUE(wait_until([&] { return mixer->channel_of(1) < 0; }, 3.0)) << "blip never ended";
    ASSERT_TRUE(mixer->play_effect(3, tone, false, 1, 0, 1));
    const int ch3 = mixer->channel_of(3);
    EXPECT_EQ(ch3, ch1) << "the freed channel is taken again";

    // Id 1 once owned the channel that id 3 has now, so a stale mapping would silence the wrong
    // sound here.
    mixer->stop_effect(1);  // ended long ago
    EXPECT_EQ(mixer->channel_of(3), ch3);
    EXPECT_TRUE(Mix_Playing(ch3));

    mixer->stop_effect(3);
    EXPECT_EQ(mixer->channel_of(3), -1);
    EXPECT_FALSE(Mix_Playing(ch3));
    EXPECT_GE(mixer->channel_of(2), 0) << "the looping tone is untouched";
    mixer->stop_all_effects();
    EXPECT_EQ(mixer->channel_of(2), -1);
}

TEST_F(MixerTest, MusicPausesAndUnknownFilesStaySilent) {
    mixer->play_music(tone, true);
    EXPECT_TRUE(mixer->music_playing());
    // Looped, so it cannot run out before the pause is checked.
    ASSERT_TRUE(mixer->play_effect(7, tone, true, 1, 0, 1));
    const int ch = mixer->channel_of(7);
    mixer->pause_all();
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(Mix_Paused(ch));
    mixer->resume_all();
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_FALSE(Mix_Paused(ch));
    mixer->stop_music();
    EXPECT_FALSE(mixer->music_playing());

    mixer->play_music("/nonexistent/song.mp3", true);
    EXPECT_FALSE(mixer->music_playing());
    EXPECT_FALSE(mixer->play_effect(8, "/nonexistent/fx.mp3", false, 1, 0, 1));
    EXPECT_EQ(mixer->channel_of(8), -1);
    mixer->stop_effect(8);
}

TEST(MixerOpen, NoDeviceMeansNoBackend) {
    const char* old = getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string keep = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(SdlMixerBackend::open());
    if (old) setenv("SDL_AUDIODRIVER", keep.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    auto again = SdlMixerBackend::open();
    EXPECT_TRUE(again) << "a failed open leaves nothing behind";
}
