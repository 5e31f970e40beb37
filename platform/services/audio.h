#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vl {

// Device side of the audio engine. Paths are resolved files; a backend that
// cannot open a file or a device stays silent.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play_music(const std::string& path, bool loop) = 0;
    virtual void stop_music() = 0;
    virtual void set_music_volume(float v) = 0;
    // Starts an effect under the id the engine chose; false if it cannot play.
    virtual bool play_effect(unsigned id, const std::string& path, bool loop, float pitch,
                             float pan, float gain) = 0;
    virtual void stop_effect(unsigned id) = 0;
    virtual void stop_all_effects() = 0;
    virtual void set_effects_volume(float v) = 0;
    virtual void pause_all() = 0;
    virtual void resume_all() = 0;
};

struct SoundRecord {
    double time = 0;      // simulated seconds
    std::string op;       // "music", "effect", "stop", "stop_all", "music_volume", "effects_volume", "stop_music"
    std::string file;     // as the game named it
    bool loop = false;
    unsigned id = 0;      // effect id (0 for music and volume changes)
    float volume = 0;     // effects volume or music volume in force
    bool missing = false; // the file was not found
};

// The game's audio engine: hands out effect ids (never 0, never reused within
// a run), keeps the volumes and records every request; of a long run only the
// latest kKeptRecords or more are kept, so memory does not grow with play.
class Audio {
public:
    static Audio& instance();
    void set_backend(std::unique_ptr<AudioBackend> b);
    AudioBackend* backend() { return backend_.get(); }

    void play_background_music(const std::string& file, bool loop);
    void stop_background_music();
    void set_background_music_volume(float v);
    float background_music_volume() const { return music_volume_; }

    unsigned play_effect(const std::string& file, bool loop = false, float pitch = 1.0f,
                         float pan = 0.0f, float gain = 1.0f);
    void stop_effect(unsigned id);
    void stop_all_effects();
    void set_effects_volume(float v);
    float effects_volume() const { return effects_volume_; }

    void pause_all();
    void resume_all();

    static constexpr size_t kKeptRecords = 1024;
    const std::vector<SoundRecord>& records() const { return records_; }
    void clear_records() { records_.clear(); }

private:
    void record(SoundRecord r);
    std::unique_ptr<AudioBackend> backend_;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    unsigned next_id_ = 1;
    std::vector<SoundRecord> records_;
};

}  // namespace vl
