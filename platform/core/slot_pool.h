#pragma once
#include <cstddef>

namespace vl {

// Small objects that are made together and read together every frame (an
// action and its parts) come from large blocks in the order they are made,
// instead of wherever the heap has a hole: a frame's walk over them reads
// memory in order, at a steady stride, and each object starts on the cache
// line it needs. Sizes round up to 32, 64, 128 or 256 bytes; a freed slot
// is the next one handed out for its size. Larger sizes go to the heap.
// Blocks are never given back (the objects are few and small). Safe from
// any thread. Under AddressSanitizer everything goes to the heap, so that a
// stale pointer or a leak is still found.
namespace slot_pool {
void* allocate(std::size_t size);
// size: the one given to allocate.
void free(void* p, std::size_t size) noexcept;
// The largest size served from the blocks.
constexpr std::size_t kLargest = 256;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFromBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFromBlocks = false;
#else
constexpr bool kFromBlocks = true;
#endif
#else
constexpr bool kFromBlocks = true;
#endif
}  // namespace slot_pool

}  // namespace vl
