/*
 * Keeps one 64-bit Mersenne Twister behind every draw, so seeding it or restoring its state fixes
 * all the draws that follow.
 */
#include "platform/services/random.h"

#include <random>
#include <sstream>

namespace vl {

namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(20261223u);
    return g;
}
}  // namespace

void random_seed(uint64_t seed) { gen().seed(seed); }

int random_int(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(gen());
}

uint32_t random_u32() { return uint32_t(gen()() >> 32); }

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds
// up to 1.
float random_01() { return float(gen()() >> 40) / float(1ull << 24); }

std::string random_state() {
    std::ostringstream os;
    os << gen();
    return os.str();
}

void random_restore(const std::string& state) {
    std::istringstream is(state);
    // Read into a spare engine first, so text that does not parse leaves the current state alone.
    std::mt19937_64 g;
    if (is >> g) gen() = g;
}

float random_minus1_1() { return random_01() * 2.0f - 1.0f; }

}  // namespace vl
