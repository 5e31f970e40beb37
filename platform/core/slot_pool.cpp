#include "platform/core/slot_pool.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace vl::slot_pool {

namespace {
constexpr std::size_t kClasses = 4;  // 32, 64, 128, 256
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kLine = 64;

int size_class(std::size_t size) {
    int c = 0;
    for (std::size_t s = 32; s < size; s *= 2) ++c;
    return c;
}

struct Free_Slot {
    Free_Slot* next;
};

struct Pool {
    std::mutex mutex;
    Free_Slot* free[kClasses] = {};
    // One block for every size, so what is made together sits together.
    char* next = nullptr;
    char* end = nullptr;
};

Pool& pool() {
    // Never destroyed: objects may be freed during static destruction.
    static Pool* p = new Pool;
    return *p;
}
}  // namespace

void* allocate(std::size_t size) {
    if (!kFromBlocks || size > kLargest) return ::operator new(size);
    int c = size_class(size);
    std::size_t slot = std::size_t(32) << c;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (Free_Slot* f = p.free[c]) {
        p.free[c] = f->next;
        return f;
    }
    // Aligned to the slot up to a cache line, so no object crosses more
    // lines than its size needs.
    std::size_t align = slot < kLine ? slot : kLine;
    auto at = reinterpret_cast<std::uintptr_t>(p.next);
    std::size_t pad = (align - at % align) % align;
    if (!p.next || std::size_t(p.end - p.next) < pad + slot) {
        // The rest of a block is left: at most a few slots.
        p.next = static_cast<char*>(::operator new(kBlock, std::align_val_t(kLine)));
        p.end = p.next + kBlock;
        pad = 0;
    }
    void* r = p.next + pad;
    p.next += pad + slot;
    return r;
}

void free(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (!kFromBlocks || size > kLargest) {
        ::operator delete(ptr);
        return;
    }
    int c = size_class(size);
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.free[c] = new (ptr) Free_Slot{p.free[c]};
}

}  // namespace vl::slot_pool
