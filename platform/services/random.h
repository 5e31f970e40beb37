#pragma once
#include <cstdint>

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

}  // namespace vl
