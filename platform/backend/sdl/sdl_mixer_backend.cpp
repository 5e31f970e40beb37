#include "platform/backend/sdl/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/services/log.h"

namespace vl {

namespace {
// Mix_ChannelFinished takes a plain function; it reaches the live backend here.
std::mutex g_active_mu;
SdlMixerBackend* g_active = nullptr;

int to_mix_volume(float v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
    {
        std::lock_guard<std::mutex> lock(g_active_mu);
        if (g_active) return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("no audio: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);  // WAV needs no decoder; MP3 failing here shows up at load
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("audio device unavailable: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend);
    {
        std::lock_guard<std::mutex> lock(g_active_mu);
        g_active = b.get();
    }
    Mix_ChannelFinished(&SdlMixerBackend::channel_finished);
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    {
        std::lock_guard<std::mutex> lock(g_active_mu);
        g_active = nullptr;
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the audio thread when a sound ends, or on ours inside
// Mix_HaltChannel; so no Mix_ call may be made while holding mu_.
void SdlMixerBackend::channel_finished(int channel) {
    std::lock_guard<std::mutex> lock(g_active_mu);
    SdlMixerBackend* b = g_active;
    if (!b || channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock2(b->mu_);
    unsigned id = b->channel_id_[size_t(channel)];
    if (id) b->id_channel_.erase(id);
    b->channel_id_[size_t(channel)] = 0;
}

Mix_Chunk* SdlMixerBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) logf("cannot load sound %s: %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

void SdlMixerBackend::apply_volume(int channel) {
    Mix_Volume(channel, to_mix_volume(channel_gain_[size_t(channel)] * effects_volume_));
}

bool SdlMixerBackend::play_effect(unsigned id, const std::string& path, bool loop, float pitch,
                                  float pan, float gain) {
    // SDL_mixer cannot change pitch; the request is accepted and played at
    // normal speed.
    (void)pitch;
    if (id == 0) return false;
    Mix_Chunk* c = chunk(path);
    if (!c) return false;

    // Reserve a channel whose previous sound has been reported finished
    // before starting, so the finish of a very short sound cannot run ahead
    // of the bookkeeping.
    int ch = -1;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (id_channel_.count(id)) return false;  // ids are never reused while playing
        for (int i = 0; i < kChannels; ++i)
            if (channel_id_[size_t(i)] == 0) {
                ch = i;
                break;
            }
        if (ch < 0) return false;
        channel_id_[size_t(ch)] = id;
        id_channel_[id] = ch;
    }
    channel_gain_[size_t(ch)] = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
    apply_volume(ch);
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    Mix_SetPanning(ch, uint8_t(std::lround(255 * std::min(1.0f, 1.0f - p))),
                   uint8_t(std::lround(255 * std::min(1.0f, 1.0f + p))));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        logf("cannot play %s: %s", path.c_str(), Mix_GetError());
        std::lock_guard<std::mutex> lock(mu_);
        if (channel_id_[size_t(ch)] == id) channel_id_[size_t(ch)] = 0;
        id_channel_.erase(id);
        return false;
    }
    return true;
}

void SdlMixerBackend::stop_effect(unsigned id) {
    int ch;
    {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = id_channel_.find(id);
        if (it == id_channel_.end()) return;  // already over
        ch = it->second;
    }
    // Only this thread starts sounds, so the channel cannot be handed to
    // another sound before the halt; if it ended meanwhile, the halt is a no-op.
    Mix_HaltChannel(ch);
}

void SdlMixerBackend::stop_all_effects() { Mix_HaltChannel(-1); }

int SdlMixerBackend::channel_of(unsigned id) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = id_channel_.find(id);
    return it == id_channel_.end() ? -1 : it->second;
}

void SdlMixerBackend::set_effects_volume(float v) {
    effects_volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    for (int ch = 0; ch < kChannels; ++ch) apply_volume(ch);
}

void SdlMixerBackend::play_music(const std::string& path, bool loop) {
    if (music_ && path != music_path_) {
        Mix_FreeMusic(music_);  // halts it
        music_ = nullptr;
    }
    if (!music_) {
        music_ = Mix_LoadMUS(path.c_str());
        music_path_ = music_ ? path : std::string();
        if (!music_) {
            logf("cannot load music %s: %s", path.c_str(), Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(to_mix_volume(music_volume_));
    // For music the count is plays, not repeats: 1 plays once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        logf("cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void SdlMixerBackend::stop_music() { Mix_HaltMusic(); }

void SdlMixerBackend::set_music_volume(float v) {
    music_volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    Mix_VolumeMusic(to_mix_volume(music_volume_));
}

bool SdlMixerBackend::music_playing() const { return Mix_PlayingMusic() != 0; }

void SdlMixerBackend::pause_all() {
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void SdlMixerBackend::resume_all() {
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

}  // namespace vl
