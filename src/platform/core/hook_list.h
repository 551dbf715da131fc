#pragma once
// A list of behaviours for one hook kind. Removal during iteration leaves a
// hole that is compacted afterwards; additions during iteration wait for the
// next pass. Each behaviour remembers its slot, so removal is O(1).
#include <cstdint>
#include <vector>

namespace cc {

class Behaviour;

class HookList {
public:
    void add(Behaviour* b, int32_t& slot) {
        if (slot >= 0) return;
        slot = static_cast<int32_t>(items_.size());
        items_.push_back({b, &slot});
    }
    void remove(int32_t& slot) {
        if (slot < 0) return;
        items_[static_cast<size_t>(slot)] = {nullptr, nullptr};
        slot = -1;
        ++holes_;
    }
    // Calls fn(Behaviour&) for every behaviour in the list when the pass began.
    template <class Fn>
    void forEach(Fn&& fn) {
        ++depth_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = items_[i].behaviour;
            if (b) fn(*b);
        }
        if (--depth_ == 0 && holes_ > 0) compact();
    }
    size_t size() const { return items_.size() - holes_; }

private:
    struct Item {
        Behaviour* behaviour;
        int32_t* slot;
    };
    void compact() {
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r) {
            if (!items_[r].behaviour) continue;
            items_[w] = items_[r];
            *items_[w].slot = static_cast<int32_t>(w);
            ++w;
        }
        items_.resize(w);
        holes_ = 0;
    }
    std::vector<Item> items_;
    size_t holes_ = 0;
    int depth_ = 0;
};

}  // namespace cc
