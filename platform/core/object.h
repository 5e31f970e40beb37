#pragma once
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace vl {

// Intrusive reference counting. A new object starts with one reference that
// autorelease() hands to the pool; the pool drops it at the end of the frame,
// so an object nobody retained by then goes away at a safe point.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    void retain() { ++refs_; }
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    // Gives one reference to the pool, to be released when it drains.
    Object* autorelease();
    int ref_count() const { return refs_; }

private:
    int refs_ = 1;
};

class AutoreleasePool {
public:
    static void add(Object* o);
    // Releases everything added so far (including what the releases add).
    static void drain();
    static std::size_t pending();
};

// Owning handle: retains while held.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Ref() { if (p_) p_->release(); }
    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

}  // namespace vl
