/*
 * Keeps a path's control points in local space and turns them into a measured world-space curve on
 * demand. The setters only mark the points as changed; curve() compares that mark and the
 * transform's version with those of its last build and rebuilds when either differs, so every
 * length or position query sees the current shape. Scene data comes in through codecs that reject
 * unknown keys, and checkData() then tests the loaded points and triggers against the built curve.
 * passTriggers() turns a travelled stretch into a sorted list of the triggers met and runs their
 * operations.
 */
#include "platform/path/spline_path.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace cc {

namespace {

using KeyReader = std::pair<const char*, std::function<void(const nlohmann::json&, LoadContext&)>>;

// An object of known keys, each read by its own reader; any other key stops the load.
void readKeys(const nlohmann::json& j, LoadContext& c, const std::string& what, std::initializer_list<KeyReader> readers) {
    if (!j.is_object()) c.fail("expected " + what);
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        auto g = c.at(key);
        const auto r = std::find_if(readers.begin(), readers.end(), [&key](const KeyReader& r) { return key == r.first; });
        // Relies on fail() not returning: past this line r is dereferenced, and here it would be
        // the end iterator.
        if (r == readers.end()) c.fail("unknown key in " + what);
        r->second(item.value(), c);
    }
}

}  // namespace

template <>
struct FieldCodec<PathTrigger> {
    static void read(PathTrigger& t, const nlohmann::json& j, LoadContext& c) {
        readKeys(j, c, "a path trigger {\"distance\", \"enabled\", \"onPass\"}",
                 {{"distance", [&t](auto& v, auto& c) { FieldCodec<double>::read(t.distance, v, c); }},
                  {"enabled", [&t](auto& v, auto& c) { FieldCodec<bool>::read(t.enabled, v, c); }},
                  {"onPass", [&t](auto& v, auto& c) { FieldCodec<BindingList>::read(t.onPass, v, c); }}});
        // Only the distance is required; a trigger without "enabled" stays on, and one without
        // "onPass" keeps an empty binding list.
        if (!j.contains("distance")) c.fail("a path trigger needs a \"distance\"");
    }
};

template <>
struct FieldCodec<PathTriggerGroup> {
    static void read(PathTriggerGroup& g, const nlohmann::json& j, LoadContext& c) {
        readKeys(j, c, "a trigger group {\"name\", \"triggers\"}",
                 {{"name", [&g](auto& v, auto& c) { FieldCodec<std::string>::read(g.name, v, c); }},
                  {"triggers", [&g](auto& v, auto& c) { FieldCodec<std::vector<PathTrigger>>::read(g.triggers, v, c); }}});
    }
};

// Points and the closed flag load through their setters, so the curve is marked as out of date;
// the trigger groups do not shape the curve and are written straight into the field.
CC_REGISTER_COMPONENT(SplinePath) {
    t.property<const std::vector<glm::vec3>&>("points", &SplinePath::setPoints);
    t.property<bool>("closed", &SplinePath::setClosed);
    t.field("triggerGroups", &SplinePath::triggerGroups);
    t.check(&SplinePath::checkData);
}

// An index out of range gives the local origin without a warning, which controlPointWorld() then
// turns into the object's own position.
glm::vec3 SplinePath::controlPoint(std::size_t i) const {
    return i < localPoints_.size() ? localPoints_[i] : glm::vec3(0.0f);
}

glm::vec3 SplinePath::controlPointWorld(std::size_t i) const { return transform().transformPoint(controlPoint(i)); }

void SplinePath::setControlPoint(std::size_t i, const glm::vec3& local) {
    if (i >= localPoints_.size()) {
        spdlog::warn("Path: \"{}\" has no control point {} (it has {})", gameObject().name(), i, localPoints_.size());
        return;
    }
    localPoints_[i] = local;
    pointsChanged();
}

// Converted with the pose of this moment; the point is stored locally and so moves with the object
// afterwards. The index is checked in setControlPoint().
void SplinePath::setControlPointWorld(std::size_t i, const glm::vec3& world) {
    setControlPoint(i, transform().inverseTransformPoint(world));
}

void SplinePath::setPoints(const std::vector<glm::vec3>& local) {
    localPoints_ = local;
    pointsChanged();
}

// Shares the points' version, because closing the path adds a segment and changes the end
// tangents.
void SplinePath::setClosed(bool closed) {
    closed_ = closed;
    pointsChanged();
}

// Several edits between two queries cost one rebuild and raise shapeVersion_ once. The reference
// returned is to the cache itself, so its contents change with a later rebuild.
const SplineCurve& SplinePath::curve() const {
    const std::uint64_t pose = transform().version();
    if (!built_ || builtPoints_ != pointsVersion_ || builtPose_ != pose) {
        std::vector<glm::vec3> world;
        world.reserve(localPoints_.size());
        for (const glm::vec3& p : localPoints_) world.push_back(transform().transformPoint(p));
        curve_.build(world, closed_);
        built_ = true;
        builtPoints_ = pointsVersion_;
        builtPose_ = pose;
        ++shapeVersion_;
    }
    return curve_;
}

std::uint64_t SplinePath::shapeVersion() const {
    // Brings the cache up to date first; otherwise a pending edit or move would still report the
    // old version.
    curve();
    return shapeVersion_;
}

// The pointer goes into the group's vector, so it holds only until the groups or their triggers
// are resized or replaced.
PathTrigger* SplinePath::trigger(std::size_t group, std::size_t index) {
    if (group >= triggerGroups.size() || index >= triggerGroups[group].triggers.size()) return nullptr;
    return &triggerGroups[group].triggers[index];
}

void SplinePath::setTriggerEnabled(std::size_t group, std::size_t index, bool enabled) {
    PathTrigger* t = trigger(group, index);
    if (!t) {
        spdlog::warn("Path: \"{}\" has no trigger {} in group {}", gameObject().name(), index, group);
        return;
    }
    t->enabled = enabled;
}

void SplinePath::passTriggers(double from, double to, bool cyclic) {
    if (from == to || triggerGroups.empty()) return;
    const double len = length();
    const bool forward = to > from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // (where met, group, index); a trigger may be met on several laps.
    std::vector<std::tuple<double, std::size_t, std::size_t>> met;
    // Leaves out the starting point and takes in the end. With a trigger at 5, going 2 to 5 fires
    // it, while going on from 5 to 8 or turning back from 5 to 3 does not.
    auto inside = [&](double p) { return forward ? (p > lo && p <= hi) : (p >= lo && p < hi); };
    // A frame long enough to lap a path many times is a fault elsewhere; a
    // bounded count keeps it from stalling the frame.
    constexpr int kMaxLaps = 64;
    for (std::size_t g = 0; g < triggerGroups.size(); ++g) {
        const auto& triggers = triggerGroups[g].triggers;
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            // A trigger put at an end in the data must sit exactly on it, or
            // rounding in the measured length would leave it a hair inside
            // and a follower turning there would pass it twice.
            const double tol = 1e-6 * std::max(1.0, len);
            double d = triggers[i].distance;
            // With a length of 10 the tolerance is 0.00001, so 9.999995 becomes 10. A trigger left
            // beyond the end by a path that has since shrunk is also met at the end.
            if (d > len - tol) d = len;
            if (d < tol) d = 0.0;
            // The length test also keeps the division below from dividing by zero.
            if (!cyclic || len <= 0.0) {
                if (inside(d)) met.emplace_back(d, g, i);
                continue;
            }
            // Starts from the trigger's last copy at or below lo, so none in the stretch is
            // missed. With length 10, a trigger at 3 and travel from 8 to 25, first is 0 and the
            // copies are 3 (outside), 13 and 23 (both met), then 33, which ends the loop.
            const double first = std::floor((lo - d) / len);
            for (int k = 0; k <= kMaxLaps; ++k) {
                const double p = d + (first + k) * len;
                if (p > hi) break;
                if (inside(p)) met.emplace_back(p, g, i);
            }
        }
    }
    // Stable, so triggers at the same distance run in group and index order whichever way the
    // follower goes.
    std::stable_sort(met.begin(), met.end(), [forward](const auto& a, const auto& b) {
        return forward ? std::get<0>(a) < std::get<0>(b) : std::get<0>(a) > std::get<0>(b);
    });
    for (const auto& [where, g, i] : met) {
        // Looked up afresh: an earlier trigger's operation may have switched
        // this one off (or changed the groups).
        const PathTrigger* t = trigger(g, i);
        if (t && t->enabled) invokeAll(t->onPass);
    }
}

// An empty result means the data passed. Lengths are in world units, so the object's scale counts
// towards whether a trigger fits.
std::string SplinePath::checkData() const {
    if (localPoints_.size() < 2)
        return "SplinePath has " + std::to_string(localPoints_.size()) + " control point" +
               (localPoints_.size() == 1 ? "" : "s") + "; a path needs at least two";
    const double len = length();
    for (std::size_t g = 0; g < triggerGroups.size(); ++g)
        for (std::size_t i = 0; i < triggerGroups[g].triggers.size(); ++i) {
            const double d = triggerGroups[g].triggers[i].distance;
            // Uses the same tolerance as passTriggers(): on a path of length 20, a distance up to
            // 20.00002 is accepted and later snapped to the end.
            if (d < 0.0 || d > len + 1e-6 * std::max(1.0, len))
                return "SplinePath trigger " + std::to_string(i) + " of group " + std::to_string(g) + " at distance " +
                       std::to_string(d) + " is outside the path's length " + std::to_string(len);
        }
    return {};
}

}  // namespace cc
