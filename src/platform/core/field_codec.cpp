/*
 * Turns JSON values from scene data into the numbers, strings, rotations, reference paths and
 * bindings that fields hold. Each reader checks the shape and range of its value first and
 * converts it afterwards; the code after a check relies on the context's fail not returning.
 * Nested values are read with a c.at(...) result held in a local, one per key or index. Objects
 * named by a path are not looked up during reading: a binding queues its target with resolveLater
 * and receives it in a callback.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <sstream>

#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace cc {

namespace {
// Default stream formatting keeps six significant digits and drops trailing zeros: 0.5 gives
// "0.5", where std::to_string would give "0.500000".
std::string numberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::string FieldRange::describe() const {
    const bool bounded = max < std::numeric_limits<double>::infinity();
    if (bounded && min > -std::numeric_limits<double>::infinity() && !minExcluded)
        return "from " + numberText(min) + " to " + numberText(max);
    if (bounded) return "at most " + numberText(max);
    return (minExcluded ? "above " : "at least ") + numberText(min);
}

namespace detail {

void checkNumber(double v, const FieldRange& r, LoadContext& ctx) {
    // A NaN fails both comparisons in contains, so even a range with no bounds rejects it.
    if (!r.contains(v)) ctx.fail("expected a number " + r.describe() + ", not " + numberText(v));
}

namespace {
// Scene numbers land in floats; one beyond their range would be infinite.
float toFloat(const nlohmann::json& j, LoadContext& c) {
    const double d = j.get<double>();
    // The test is negated so that a NaN fails too. For example, 1e39 is a valid double but exceeds
    // the float maximum of about 3.4e38, so it stops the load instead of becoming infinite.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) c.fail("the number " + numberText(d) + " is too large");
    return static_cast<float>(d);
}
}  // namespace

float readFloat(const nlohmann::json& j, LoadContext& c) {
    if (!j.is_number()) c.fail("expected a number");
    return toFloat(j, c);
}

int readInt(const nlohmann::json& j, LoadContext& c) {
    // An integer field also takes true and false, as 1 and 0. A number written as 1.0 is a float
    // to the JSON library and is refused below.
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    if (!j.is_number_integer()) c.fail("expected an integer");
    // Large unsigned values would wrap if read as int64_t, so each storage kind gets its own
    // comparison. 3000000000 is stored unsigned, exceeds 2147483647 and fails.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                j.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) c.fail("the integer " + j.dump() + " is too large");
    return j.get<int>();
}

bool readBool(const nlohmann::json& j, LoadContext& c) {
    if (!j.is_boolean()) c.fail("expected true or false");
    return j.get<bool>();
}

std::string readString(const nlohmann::json& j, LoadContext& c) {
    if (j.is_null()) return {};
    if (!j.is_string()) c.fail("expected a string");
    return j.get<std::string>();
}

// The caller's buffer must hold maxCount floats. Entries past the end of the array are left
// untouched, so the caller's presets survive: three numbers read into {0, 0, 0, 1} keep the final
// 1.
void readFloats(const nlohmann::json& j, LoadContext& c, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        c.fail(minCount == maxCount ? "expected an array of " + std::to_string(minCount) + " numbers"
                                    : "expected an array of " + std::to_string(minCount) + " to " +
                                          std::to_string(maxCount) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        auto g = c.at(i);
        if (!j[i].is_number()) c.fail("expected a number");
        out[i] = toFloat(j[i], c);
    }
}

glm::quat readRotation(const nlohmann::json& j, LoadContext& c) {
    float e[3] = {0, 0, 0};
    readFloats(j, c, e, 3, 3);
    return quatFromEulerDegrees({e[0], e[1], e[2]});
}

std::string readRefPath(const nlohmann::json& j, LoadContext& c) {
    if (j.is_null()) return {};
    // The key is tested before it is read, because operator[] on a const object requires the key
    // to exist. The size test refuses extra keys beside "ref".
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        c.fail("expected a reference {\"ref\": \"path\"} or null");
    std::string p = j["ref"].get<std::string>();
    // The empty string is this function's result for null, so an explicit empty path must fail or
    // it would pass as no reference.
    if (p.empty()) c.fail("empty reference path");
    return p;
}

namespace {
OpArg readArg(const nlohmann::json& j, const OpDesc& op, LoadContext& c) {
    switch (op.arg) {
        // There is no return here: fail has to leave the function, or control would run on into
        // the Bool case.
        case OpArg::Kind::None: c.fail("this operation takes no argument");
        case OpArg::Kind::Bool: return OpArg::ofBool(readBool(j, c));
        case OpArg::Kind::Int: return OpArg::ofInt(readInt(j, c));
        case OpArg::Kind::Float: return OpArg::ofFloat(readFloat(j, c));
        case OpArg::Kind::String: return OpArg::ofString(readString(j, c));
        case OpArg::Kind::List:
            if (!argFits(j, op))
                c.fail("expected an array of " + std::to_string(op.requiredParams) + " to " +
                       std::to_string(op.params.size()) + " values that fit the operation");
            return argFromJson(j, op);
    }
    return {};
}
}  // namespace

void readBinding(Binding& b, const nlohmann::json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("expected a binding {\"target\", \"component\", \"op\", \"arg\"}");
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "component" && k != "op" && k != "arg" && k != "dynamic") {
            auto g = c.at(k);
            c.fail("unknown key in a binding");
        }
    auto need = [&](const char* k) -> const nlohmann::json& {
        if (!j.contains(k) || !j[k].is_string()) c.fail(std::string("a binding needs a string \"") + k + "\"");
        return j[k];
    };
    const std::string target = need("target").get<std::string>();
    b.component = need("component").get<std::string>();
    b.op = need("op").get<std::string>();
    // "dynamic" is optional, so the flag is cleared first and a reused binding does not keep its
    // old value.
    b.dynamicArg = false;
    if (j.contains("dynamic")) {
        auto g = c.at("dynamic");
        b.dynamicArg = readBool(j["dynamic"], c);
    }
    // GameObject is handled apart from the component registry, so its single operation is
    // described by this local. opDesc points either here or at a registry entry, and is used only
    // within this call.
    OpDesc setActive{"SetActive", OpArg::Kind::Bool, {}, {}, 0};
    const OpDesc* opDesc = &setActive;
    if (b.component == "GameObject") {
        if (b.op != "SetActive") {
            auto g = c.at("op");
            c.fail("GameObject has no operation \"" + b.op + "\" (it has SetActive)");
        }
    } else {
        const TypeDesc* t = Registry::instance().find(b.component);
        if (!t) {
            auto g = c.at("component");
            c.fail("unknown component class \"" + b.component + "\"");
        }
        const OpDesc* op = t->findOp(b.op);
        if (!op) {
            auto g = c.at("op");
            c.fail("\"" + b.component + "\" has no operation \"" + b.op + "\"");
        }
        opDesc = op;
    }
    if (j.contains("arg")) {
        auto g = c.at("arg");
        b.arg = readArg(j["arg"], *opDesc, c);
    } else if (opDesc->arg != OpArg::Kind::None && !b.dynamicArg) {
        // An argument may be left out when the operation takes none or the binding is dynamic.
        // SetActive without "arg" fails, but passes with "dynamic": true, and b.arg then keeps its
        // previous value.
        c.fail("operation \"" + b.op + "\" needs an \"arg\"");
    }
    b.target.reset();
    // The callback holds b by reference, so the binding must stay at the same address until
    // references are resolved. Until then its target reads as none.
    c.resolveLater(target, [&b](GameObject& o, LoadContext&) { b.target.reset(&o); });
}

}  // namespace detail
}  // namespace cc
