/*
 * Notes play, stop and volume requests in a bounded list, then passes them to the backend if there
 * is one. A request is recorded even without a backend or with its file missing, so the list tells
 * what was asked for, not what was heard. Volumes are kept here and handed to a backend when it is
 * installed, so they may be set before it.
 */
#include "platform/services/audio.h"

#include "platform/services/assets.h"
#include "platform/services/log.h"

namespace vl {

double simulated_time();

Audio& Audio::instance() {
    // Never deleted, so it can still be used by destructors that run at exit.
    static auto* a = new Audio();
    return *a;
}

void Audio::set_backend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    if (backend_) {
        backend_->set_music_volume(music_volume_);
        backend_->set_effects_volume(effects_volume_);
    }
}

void Audio::record(SoundRecord r) {
    // Overwrites the 0 that callers put in this field.
    r.time = simulated_time();
    if (trace_enabled()) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "sound %s file=%s loop=%d id=%u volume=%.3f%s", r.op.c_str(),
                      r.file.c_str(), r.loop ? 1 : 0, r.id, r.volume, r.missing ? " missing" : "");
        trace(buf);
    }
    // Dropped in halves, so the cost stays a copy per record.
    if (records_.size() >= 2 * kKeptRecords)
        records_.erase(records_.begin(), records_.begin() + std::ptrdiff_t(records_.size() - kKeptRecords));
    // The list grows to 2048 records; the next request drops the oldest 1024 first and becomes
    // number 1025.
    records_.push_back(std::move(r));
}

void Audio::play_background_music(const std::string& file, bool loop) {
    auto path = Assets::resolve(file);
    record({0, "music", file, loop, 0, music_volume_, !path});
    if (path && backend_) backend_->play_music(*path, loop);
}

void Audio::stop_background_music() {
    record({0, "stop_music", "", false, 0, music_volume_, false});
    if (backend_) backend_->stop_music();
}

void Audio::set_background_music_volume(float v) {
    music_volume_ = v;
    record({0, "music_volume", "", false, 0, v, false});
    if (backend_) backend_->set_music_volume(v);
}

unsigned Audio::play_effect(const std::string& file, bool loop, float pitch, float pan,
                            float gain) {
    unsigned id = next_id_++;
    // Skips 0 when the counter wraps, since stop_effect ignores that id.
    if (next_id_ == 0) next_id_ = 1;
    auto path = Assets::resolve(file);
    record({0, "effect", file, loop, id, effects_volume_, !path});
    if (path && backend_) backend_->play_effect(id, *path, loop, pitch, pan, gain);
    // Returned even if the file is missing or no backend is set, so an id does not prove that
    // anything plays.
    return id;
}

void Audio::stop_effect(unsigned id) {
    if (id == 0) return;
    record({0, "stop", "", false, id, effects_volume_, false});
    if (backend_) backend_->stop_effect(id);
}

void Audio::stop_all_effects() {
    record({0, "stop_all", "", false, 0, effects_volume_, false});
    if (backend_) backend_->stop_all_effects();
}

void Audio::set_effects_volume(float v) {
    effects_volume_ = v;
    record({0, "effects_volume", "", false, 0, v, false});
    if (backend_) backend_->set_effects_volume(v);
}

void Audio::pause_all() {
    if (backend_) backend_->pause_all();
}

void Audio::resume_all() {
    if (backend_) backend_->resume_all();
}

}  // namespace vl
