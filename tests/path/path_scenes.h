#pragma once
// Shared pieces of the path tests: points on a circle and scene text for
// them, and a behaviour whose operation writes down which trigger called it.
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace cc::test {

// n points on a circle of radius r round the origin in the XZ plane,
// counter-clockwise seen from above.
inline std::vector<glm::vec3> circlePoints(int n, float r) {
    std::vector<glm::vec3> p;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * 3.14159265358979323846 * k / n;
        p.emplace_back(static_cast<float>(r * std::cos(a)), 0.0f, static_cast<float>(-r * std::sin(a)));
    }
    return p;
}

inline std::string pointsJson(const std::vector<glm::vec3>& points) {
    std::string s = "[";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) s += ",";
        s += "[" + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + "," +
             std::to_string(points[i].z) + "]";
    }
    return s + "]";
}

// {"distance": d, "onPass": [Log.Hit(id)]}, optionally disabled.
inline std::string triggerJson(double distance, int id, bool enabled = true) {
    return R"({"distance": )" + std::to_string(distance) + R"(, "enabled": )" + (enabled ? "true" : "false") +
           R"(, "onPass": [{"target": "/Log", "component": "TriggerHitLog", "op": "Hit", "arg": )" +
           std::to_string(id) + "}]}";
}

// Writes down the argument of every Hit call, in order.
class TriggerHitLog : public Behaviour {
public:
    std::vector<int> hits;
    void hit(int id) { hits.push_back(id); }
};

}  // namespace cc::test
