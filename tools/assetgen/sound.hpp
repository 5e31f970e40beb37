#pragma once

#include <string>
#include <vector>

#include "manifest.hpp"

namespace velorin::assetgen {

struct Audio {
    int rate = 44100;
    std::vector<float> samples;  // mono, -1..1
};

// Makes the sound of an mp3 entry: a synthesized recipe, or speech from espeak-ng.
bool make_sound(const Entry& e, const std::string& espeak, Audio& out, std::string& err);
// Encodes mono samples to an MP3 file with libmp3lame.
bool write_mp3(const Audio& a, const std::string& path, std::string& err);

}  // namespace velorin::assetgen
