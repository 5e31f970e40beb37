#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace vl {

// Sound through SDL2_mixer. Effects play on their own channels; the engine's
// id for an effect maps to its channel until the channel finishes, so an id
// that has ended can never stop the next sound that reuses the channel.
//
// Call it from one thread (the game's); only the channel-finished callback
// comes from the audio thread, and it touches nothing but the id map.
// One instance at a time.
class SdlMixerBackend : public AudioBackend {
public:
    // Null when the audio device cannot open; the game then stays silent.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;

    void play_music(const std::string& path, bool loop) override;
    void stop_music() override;
    void set_music_volume(float v) override;
    bool play_effect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                     float gain) override;
    void stop_effect(unsigned id) override;
    void stop_all_effects() override;
    void set_effects_volume(float v) override;
    void pause_all() override;
    void resume_all() override;

    // The channel an effect id is playing on, or -1 once it has ended.
    int channel_of(unsigned id) const;
    bool music_playing() const;

    static constexpr int kChannels = 32;

private:
    SdlMixerBackend() = default;
    static void channel_finished(int channel);
    Mix_Chunk* chunk(const std::string& path);
    void apply_volume(int channel);

    // Shared with the audio thread.
    mutable std::mutex mu_;
    std::vector<unsigned> channel_id_ = std::vector<unsigned>(kChannels, 0);  // 0: free
    std::unordered_map<unsigned, int> id_channel_;

    // Game thread only.
    std::vector<float> channel_gain_ = std::vector<float>(kChannels, 1.0f);
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: could not load
    Mix_Music* music_ = nullptr;
    std::string music_path_;
    float effects_volume_ = 1.0f;
    float music_volume_ = 1.0f;
};

}  // namespace vl
