/*
 * Keeps one description per registered component class, found by name or by C++ type, and converts
 * JSON values into operation arguments. types_ owns the descriptions and byType_ points into them.
 * argFits() is the strict test of the data, while argFromJson() converts leniently and reports no
 * error.
 */
#include "platform/core/registry.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace cc {

// Built on first use, so registrations that run during static initialization work in whatever
// order the source files are initialized.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

const TypeDesc* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeDesc* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The caller fills in fields and operations through the returned reference. It stays valid as more
// classes are added, since each description has its own heap allocation.
TypeDesc& Registry::add(const std::string& name, std::function<std::unique_ptr<Component>()> make,
                        std::type_index type) {
    auto& slot = types_[name];
    if (slot) throw std::logic_error("Registry: class \"" + name + "\" registered twice");
    slot = std::make_unique<TypeDesc>();
    slot->name = name;
    slot->make = std::move(make);
    byType_[type] = slot.get();
    return *slot;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_) out.push_back(k);
    return out;
}

}  // namespace cc

namespace cc::detail {
namespace {
bool valueFits(const nlohmann::json& j, OpArg::Kind kind) {
    switch (kind) {
        case OpArg::Kind::None: return j.is_null();
        case OpArg::Kind::Bool: return j.is_boolean();
        // Judged by how the number is written: 2 fits, 2.0 does not. A Float parameter takes both.
        case OpArg::Kind::Int: return j.is_number_integer();
        case OpArg::Kind::Float: return j.is_number();
        case OpArg::Kind::String: return j.is_string();
        case OpArg::Kind::List: return false;
    }
    return false;
}

OpArg valueFromJson(const nlohmann::json& j, OpArg::Kind kind) {
    switch (kind) {
        case OpArg::Kind::None: return OpArg::none();
        case OpArg::Kind::Bool: return OpArg::ofBool(j.is_boolean() ? j.get<bool>() : j.is_number() && j.get<float>() != 0);
        case OpArg::Kind::Int: return OpArg::ofInt(j.is_number() ? j.get<int>() : 0);
        case OpArg::Kind::Float: return OpArg::ofFloat(j.is_number() ? j.get<float>() : 0.0f);
        case OpArg::Kind::String: return OpArg::ofString(j.is_string() ? j.get<std::string>() : std::string());
        case OpArg::Kind::List: return OpArg::none();
    }
    return OpArg::none();
}
}  // namespace

// With requiredParams 1 and three params, arrays of one to three values fit, each checked against
// the kind at its position.
bool argFits(const nlohmann::json& j, const OpDesc& op) {
    if (op.arg != OpArg::Kind::List) return valueFits(j, op.arg);
    if (!j.is_array() || j.size() < op.requiredParams || j.size() > op.params.size()) return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!valueFits(j[i], op.params[i])) return false;
    return true;
}

// Values of the wrong kind become false, 0 or an empty string, except that a number given for a
// Bool is true unless zero. Extra values are dropped and missing ones are not filled in, so the
// list can be shorter than params.
OpArg argFromJson(const nlohmann::json& j, const OpDesc& op) {
    if (op.arg != OpArg::Kind::List) return valueFromJson(j, op.arg);
    std::vector<OpArg> values;
    if (j.is_array())
        for (size_t i = 0; i < j.size() && i < op.params.size(); ++i) values.push_back(valueFromJson(j[i], op.params[i]));
    return OpArg::ofList(std::move(values));
}

}  // namespace cc::detail
