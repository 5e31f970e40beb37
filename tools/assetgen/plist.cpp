/*
 * Renders a manifest entry as a particle emitter property list, optionally with its texture
 * embedded. Property lists such as colours and sizes are parsed first, then written key by key
 * through a small XML writer, with defaults filling in whatever the entry leaves out. An embedded
 * picture is gzipped and then base64 encoded before it goes in as a string. Failure is signalled
 * by an empty result together with a message in err.
 */
#include "plist.hpp"

#include <zlib.h>

#include <cstdio>
#include <sstream>

namespace velorin::assetgen {

// Packs three bytes into 24 bits and emits them as four 6-bit indexes: the bytes of "Man" become
// "TWFu". One or two bytes left over are padded with zero bits, and '=' fills the group to four
// characters, so "M" becomes "TQ==".
std::string base64(const std::vector<unsigned char>& d) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < d.size(); i += 3) {
        unsigned v = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
        out += t[v >> 18]; out += t[(v >> 12) & 63]; out += t[(v >> 6) & 63]; out += t[v & 63];
    }
    if (i + 1 == d.size()) {
        unsigned v = d[i] << 16;
        out += t[v >> 18]; out += t[(v >> 12) & 63]; out += "==";
    } else if (i + 2 == d.size()) {
        unsigned v = (d[i] << 16) | (d[i + 1] << 8);
        out += t[v >> 18]; out += t[(v >> 12) & 63]; out += t[(v >> 6) & 63]; out += '=';
    }
    return out;
}

bool gzip(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    z_stream z{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own wrapper.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The output is sized for the worst case up front, because deflate is called only once with
    // Z_FINISH and must have room for the whole stream.
    out.resize(deflateBound(&z, uLong(in.size())) + 32);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    // total_out has to be read before the buffer is cut to its real length; the stream is then
    // released whether or not deflate finished.
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

namespace {

struct W {
    std::ostringstream o;
    void real(const char* k, double v) {
        char b[64];
        // Six significant digits, with trailing zeros dropped: 0.5 is written as 0.5 and 1 as 1.
        std::snprintf(b, sizeof b, "%.6g", v);
        o << "\t<key>" << k << "</key>\n\t<real>" << b << "</real>\n";
    }
    void integer(const char* k, long v) { o << "\t<key>" << k << "</key>\n\t<integer>" << v << "</integer>\n"; }
    void str(const char* k, const std::string& v) { o << "\t<key>" << k << "</key>\n\t<string>" << v << "</string>\n"; }
};

// Lets a list be shorter than expected: each absent position takes its own default, so size=20
// sets the start size and leaves the finish size at -1.
double at(const std::vector<double>& v, size_t i, double d) { return i < v.size() ? v[i] : d; }

}  // namespace

std::string plist_text(const Entry& e, const std::vector<unsigned char>& png, std::string& err) {
    auto grav = e.nums("grav"), size = e.nums("size"), col = e.nums("color"), colv = e.nums("colorv"), end = e.nums("end"),
         spin = e.nums("spin"), src = e.nums("src"), radius = e.nums("radius");
    if (!e.has("tex")) { err = "plist without tex="; return {}; }
    bool radial = e.num("radial") != 0;
    bool add = e.str("blend", "alpha") == "add";
    W w;
    w.o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    w.integer("emitterType", radial ? 1 : 0);
    w.integer("maxParticles", long(e.num("max", 50)));
    w.real("duration", e.num("dur", -1));
    w.real("particleLifespan", e.num("life", 1));
    w.real("particleLifespanVariance", e.num("lifev", 0));
    w.real("angle", e.num("angle", 90));
    w.real("angleVariance", e.num("spread", 0));
    w.real("sourcePositionx", 0);
    w.real("sourcePositiony", 0);
    w.real("sourcePositionVariancex", at(src, 0, 0));
    w.real("sourcePositionVariancey", at(src, 1, 0));
    w.real("startParticleSize", at(size, 0, 16));
    w.real("startParticleSizeVariance", e.num("sizev", 0));
    w.real("finishParticleSize", at(size, 1, -1));
    w.real("finishParticleSizeVariance", 0);
    w.real("rotationStart", at(spin, 0, 0));
    // Any spin at either end also spreads the starting rotation by 90, so particles do not all
    // begin at the same angle; without spin they stay aligned.
    w.real("rotationStartVariance", at(spin, 0, 0) != 0 || at(spin, 1, 0) != 0 ? 90 : 0);
    w.real("rotationEnd", at(spin, 1, 0));
    w.real("rotationEndVariance", 0);
    const char* ch[] = {"Red", "Green", "Blue", "Alpha"};
    for (int k = 0; k < 4; ++k) {
        // The joined key is a temporary that lives until the end of the full statement, so its
        // c_str() stays valid during the call.
        w.real(("startColor" + std::string(ch[k])).c_str(), at(col, k, 1));
        w.real(("startColorVariance" + std::string(ch[k])).c_str(), at(colv, k, 0));
    }
    for (int k = 0; k < 4; ++k) {
        // Finish alpha defaults to 0 while the other channels default to 1, so without end= the
        // particles fade out.
        w.real(("finishColor" + std::string(ch[k])).c_str(), at(end, k, k == 3 ? 0 : 1));
        w.real(("finishColorVariance" + std::string(ch[k])).c_str(), 0);
    }
    w.integer("blendFuncSource", 770);
    // In OpenGL's numbering 770 is source alpha, 771 one minus source alpha and 1 is one: additive
    // blending leaves the background at full strength.
    w.integer("blendFuncDestination", add ? 1 : 771);
    // gravity mode
    w.real("gravityx", at(grav, 0, 0));
    // The keys of both modes are written whatever emitterType says, with defaults for the mode not
    // in use.
    w.real("gravityy", at(grav, 1, 0));
    w.real("speed", e.num("speed", 0));
    w.real("speedVariance", e.num("speedv", 0));
    w.real("radialAcceleration", e.num("radacc", 0));
    w.real("radialAccelVariance", 0);
    w.real("tangentialAcceleration", e.num("tanacc", 0));
    w.real("tangentialAccelVariance", 0);
    w.integer("rotationIsDir", long(e.num("isdir", 0)));
    // radius mode
    w.real("maxRadius", at(radius, 0, 0));
    w.real("maxRadiusVariance", e.num("radiusv", 0));
    w.real("minRadius", at(radius, 1, 0));
    w.real("minRadiusVariance", 0);
    w.real("rotatePerSecond", e.num("rps", 0));
    w.real("rotatePerSecondVariance", 0);
    w.integer("yCoordFlipped", 1);
    w.str("textureFileName", e.str("tex"));
    // Without picture bytes only the texture's file name is written.
    if (!png.empty()) {
        std::vector<unsigned char> gz;
        if (!gzip(png, gz)) { err = "gzip failed"; return {}; }
        w.str("textureImageData", base64(gz));
    }
    w.o << "</dict>\n</plist>\n";
    return w.o.str();
}

}  // namespace velorin::assetgen
