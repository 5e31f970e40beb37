/*
 * Keeps one process-wide list of references waiting to be dropped, one release() per entry.
 */
#include "platform/core/object.h"

namespace vl {

namespace {
std::vector<Object*>& pool() {
    static std::vector<Object*> p;
    return p;
}
}  // namespace

Object* Object::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Object* o) { pool().push_back(o); }

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease more.
    while (!pool().empty()) {
        // Swapped out first, because an add() made during a release would otherwise grow the
        // vector being walked and invalidate its iterators.
        std::vector<Object*> batch;
        batch.swap(pool());
        for (Object* o : batch) o->release();
    }
}

std::size_t AutoreleasePool::pending() { return pool().size(); }

}  // namespace vl
