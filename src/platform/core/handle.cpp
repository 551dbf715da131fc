/*
 * Keeps the process-wide table by which weak handles learn whether their target still exists.
 * Construction takes a slot, and destruction empties it and raises its generation. A lookup
 * succeeds only while the generations match, which lets slots be reused, the last freed first.
 */
#include "platform/core/handle.h"

#include <vector>

namespace cc {
namespace {

struct Slot {
    Lifetime* target = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zeroed handle is always none.
struct LifeTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

LifeTable& table() {
    // Built on first use, so objects constructed during static initialisation find it ready.
    static LifeTable t;
    return t;
}

uint32_t acquire(Lifetime* target, uint32_t& generation) {
    LifeTable& t = table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].target = target;
    generation = t.slots[index].generation;
    ++t.live;
    return index;
}

}  // namespace

Lifetime::Lifetime() { lifeIndex_ = acquire(this, lifeGeneration_); }
// A copy takes its own slot; handles to the source do not refer to it.
Lifetime::Lifetime(const Lifetime&) { lifeIndex_ = acquire(this, lifeGeneration_); }

Lifetime::~Lifetime() {
    LifeTable& t = table();
    Slot& s = t.slots[lifeIndex_];
    s.target = nullptr;
    // Generation 0 marks "none" in handles, so skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(lifeIndex_);
    --t.live;
}

namespace detail {
Lifetime* lookupLife(uint32_t index, uint32_t generation) {
    LifeTable& t = table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    // If slot 5 is freed at generation 1, its next owner has generation 2, and an old handle (5,
    // 1) gets null.
    return s.generation == generation ? s.target : nullptr;
}
size_t liveCount() { return table().live; }
}  // namespace detail

}  // namespace cc
