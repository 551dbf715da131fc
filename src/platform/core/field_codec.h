#pragma once
// How scene data values turn into field values. Supported: bool, int, float,
// double, string, enums (as int), glm vectors, rotations (Euler degrees),
// handles to objects and components ({"ref": "path"}), bindings and vectors
// of any of these.
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/binding.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/load_context.h"

namespace cc {

template <class V, class Enable = void>
struct FieldCodec;

// The numbers a field accepts from scene data (every element of a vector);
// a value outside stops the load, as a typo would.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExcluded = false;

    static FieldRange atLeast(double lo) { return {lo}; }
    static FieldRange above(double lo) { return {lo, std::numeric_limits<double>::infinity(), true}; }
    static FieldRange between(double lo, double hi) { return {lo, hi}; }
    bool contains(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
    std::string describe() const;  // "above 0", "at least 0", "from 0 to 10000"
};

namespace detail {
void checkNumber(double v, const FieldRange& r, LoadContext& ctx);
template <class V>
struct IsFloatVec : std::false_type {};
template <glm::length_t N>
struct IsFloatVec<glm::vec<N, float, glm::defaultp>> : std::true_type {};
// Numbers and vectors of numbers are checked; other values have no range.
template <class V>
void checkRange(const V& v, const FieldRange& r, LoadContext& ctx) {
    if constexpr (std::is_arithmetic_v<V>) {
        checkNumber(static_cast<double>(v), r, ctx);
    } else if constexpr (IsFloatVec<V>::value) {
        for (glm::length_t i = 0; i < V::length(); ++i) {
            auto g = ctx.at(static_cast<size_t>(i));
            checkNumber(v[i], r, ctx);
        }
    }
}

float readFloat(const nlohmann::json& j, LoadContext& ctx);
int readInt(const nlohmann::json& j, LoadContext& ctx);
bool readBool(const nlohmann::json& j, LoadContext& ctx);
std::string readString(const nlohmann::json& j, LoadContext& ctx);
void readFloats(const nlohmann::json& j, LoadContext& ctx, float* out, size_t minCount, size_t maxCount);
// {"ref": "path"} or null; returns the path or "" for null.
std::string readRefPath(const nlohmann::json& j, LoadContext& ctx);
void readBinding(Binding& b, const nlohmann::json& j, LoadContext& ctx);
glm::quat readRotation(const nlohmann::json& j, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const nlohmann::json& j, LoadContext& c) { v = detail::readBool(j, c); }
};
template <>
struct FieldCodec<int> {
    static void read(int& v, const nlohmann::json& j, LoadContext& c) { v = detail::readInt(j, c); }
};
template <>
struct FieldCodec<float> {
    static void read(float& v, const nlohmann::json& j, LoadContext& c) { v = detail::readFloat(j, c); }
};
template <>
struct FieldCodec<double> {
    static void read(double& v, const nlohmann::json& j, LoadContext& c) { v = detail::readFloat(j, c); }
};
template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const nlohmann::json& j, LoadContext& c) { v = detail::readString(j, c); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& v, const nlohmann::json& j, LoadContext& c) { v = static_cast<E>(detail::readInt(j, c)); }
};
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void read(glm::vec<N, float, glm::defaultp>& v, const nlohmann::json& j, LoadContext& c) {
        float f[4] = {0, 0, 0, 1};
        // A colour may leave out its alpha.
        detail::readFloats(j, c, f, N == 4 ? 3 : N, N);
        for (glm::length_t i = 0; i < N; ++i) v[i] = f[i];
    }
};
template <>
struct FieldCodec<glm::quat> {
    static void read(glm::quat& v, const nlohmann::json& j, LoadContext& c) { v = detail::readRotation(j, c); }
};
template <>
struct FieldCodec<Handle<GameObject>> {
    static void read(Handle<GameObject>& v, const nlohmann::json& j, LoadContext& c) {
        std::string path = detail::readRefPath(j, c);
        v.reset();
        if (path.empty()) return;
        c.resolveLater(path, [&v](GameObject& o, LoadContext&) { v.reset(&o); });
    }
};
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Handle<T>& v, const nlohmann::json& j, LoadContext& c) {
        std::string path = detail::readRefPath(j, c);
        v.reset();
        if (path.empty()) return;
        c.resolveLater(path, [&v, path](GameObject& o, LoadContext& ctx) {
            T* t = o.getComponent<T>();
            if (!t) ctx.fail("object \"" + path + "\" has no component of the field's type");
            v.reset(t);
        });
    }
};
template <>
struct FieldCodec<Binding> {
    static void read(Binding& v, const nlohmann::json& j, LoadContext& c) { detail::readBinding(v, j, c); }
};
template <class V>
struct FieldCodec<std::vector<V>> {
    static void read(std::vector<V>& v, const nlohmann::json& j, LoadContext& c) {
        if (!j.is_array()) c.fail("expected an array");
        // References fill elements later, so the storage must not move.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto g = c.at(i);
            FieldCodec<V>::read(v[i], j[i], c);
        }
    }
};

}  // namespace cc
