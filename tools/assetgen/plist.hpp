#pragma once

#include <string>
#include <vector>

#include "manifest.hpp"

namespace velorin::assetgen {

// The particle-designer plist text of a plist entry. embedded_png, when not
// empty, goes in as textureImageData (base64 of a gzip stream of the PNG).
std::string plist_text(const Entry& e, const std::vector<unsigned char>& embedded_png, std::string& err);
std::string base64(const std::vector<unsigned char>& data);
bool gzip(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);

}  // namespace velorin::assetgen
