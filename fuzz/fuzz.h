#pragma once
#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one aborts, which libFuzzer
// reports as a crash with the input that did it.
#define FUZZ_CHECK(cond)                                                           \
    do {                                                                           \
        if (!(cond)) {                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                          \
        }                                                                          \
    } while (0)
