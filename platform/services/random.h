#pragma once
#include <cstdint>
#include <string>

namespace vl {

// One seedable source for every random draw, so a seed repeats a run.
void random_seed(uint64_t seed);
// Uniform in [lo, hi], both included.
int random_int(int lo, int hi);
uint32_t random_u32();
// Uniform in [-1, 1].
float random_minus1_1();
// Uniform in [0, 1).
float random_01();
// The source's whole state, and a return to it (a benchmark replaying a level
// draws what its first play drew).
std::string random_state();
void random_restore(const std::string& state);

}  // namespace vl
