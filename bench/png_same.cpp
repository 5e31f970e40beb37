// png_same A.png B.png ...: exit 0 when each pair holds the same decoded
// pixels (the PNG bytes may differ), 1 otherwise. For checking that a change
// of encoder leaves the walks' screenshots as they were.
#include <cstdio>

#include "platform/render/image.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: png_same A.png B.png [A2.png B2.png ...]\n");
        return 2;
    }
    int differ = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        auto a = vl::Image::load_file(argv[i]), b = vl::Image::load_file(argv[i + 1]);
        bool same = a && b && a->width == b->width && a->height == b->height && a->rgba == b->rgba;
        if (!same) {
            std::printf("differ: %s %s\n", argv[i], argv[i + 1]);
            ++differ;
        }
    }
    return differ ? 1 : 0;
}
