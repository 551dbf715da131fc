#pragma once
// Weak handles to objects and components. Every GameObject and Component owns
// a slot in one process-wide life table; a handle stores the slot index and the
// generation it saw, so once the target is destroyed the handle reads as none.
#include <cstddef>
#include <cstdint>

namespace cc {

class Lifetime {
public:
    Lifetime();
    Lifetime(const Lifetime&);
    Lifetime& operator=(const Lifetime&) { return *this; }  // identity is never copied
    ~Lifetime();

    uint32_t lifeIndex() const { return lifeIndex_; }
    uint32_t lifeGeneration() const { return lifeGeneration_; }

private:
    uint32_t lifeIndex_;
    uint32_t lifeGeneration_;
};

namespace detail {
Lifetime* lookupLife(uint32_t index, uint32_t generation);
size_t liveCount();
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { reset(target); }
    Handle(T& target) { reset(&target); }

    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    void reset(T* target = nullptr) {
        if (target) {
            index_ = target->lifeIndex();
            generation_ = target->lifeGeneration();
        } else {
            index_ = 0;
            generation_ = 0;
        }
    }

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(detail::lookupLife(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace cc
