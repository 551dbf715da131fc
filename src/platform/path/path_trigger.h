#pragma once
// Points along a spline path that call bound operations when a follower
// passes them, kept in named groups so that scene code can address them as
// (group, index).
#include <string>
#include <vector>

#include "platform/core/binding.h"

namespace cc {

struct PathTrigger {
    double distance = 0.0;  // world units along the path from its first point
    bool enabled = true;
    BindingList onPass;
};

struct PathTriggerGroup {
    std::string name;
    std::vector<PathTrigger> triggers;
};

}  // namespace cc
