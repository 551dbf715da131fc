#pragma once
// Class name -> factory, scene-settable fields and bindable operations.
//
//   CC_REGISTER_COMPONENT(poolBalls) {
//       t.field("BallsFrequency", &poolBalls::BallsFrequency);
//       t.op("StartShotBalls", &poolBalls::StartShotBalls);
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/core/field_codec.h"

namespace cc {

class LoadContext;

struct FieldDesc {
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct OpDesc {
    std::string name;
    OpArg::Kind arg = OpArg::Kind::None;
    std::function<void(Component&, const OpArg&)> call;
    // For a List argument: the kind of each value, and how many the data must give
    // (the rest take the operation's own defaults).
    std::vector<OpArg::Kind> params;
    size_t requiredParams = 0;
};

namespace detail {
// Whether a JSON value from scene or animation data fits an operation's argument,
// and the argument it makes.
bool argFits(const nlohmann::json& j, const OpDesc& op);
OpArg argFromJson(const nlohmann::json& j, const OpDesc& op);
}  // namespace detail

struct TypeDesc {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, FieldDesc> fields;
    std::map<std::string, OpDesc> ops;
    // Runs once the file that set the component is read and its references
    // resolved; a non-empty answer is the problem that stops the load.
    std::function<std::string(const Component&)> check;

    const OpDesc* findOp(const std::string& op) const {
        auto it = ops.find(op);
        return it == ops.end() ? nullptr : &it->second;
    }
};

class Registry {
public:
    static Registry& instance();
    const TypeDesc* find(const std::string& name) const;
    TypeDesc& add(const std::string& name, std::function<std::unique_ptr<Component>()> make, std::type_index type);
    // The description of a component's dynamic class, or null.
    const TypeDesc* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<TypeDesc>> types_;
    std::map<std::type_index, TypeDesc*> byType_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeDesc& d) : d_(d) {}

    // `range` bounds a number field (each element of a vector of numbers).
    template <class V>
    TypeBuilder& field(const std::string& name, V T::*member, FieldRange range = {}) {
        d_.fields[name].read = [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            // Read in place: a reference resolves into the member itself later.
            V& v = static_cast<T&>(c).*member;
            FieldCodec<V>::read(v, j, ctx);
            detail::checkRange(v, range, ctx);
        };
        return *this;
    }
    // A field whose setter does more than store the value.
    template <class V>
    TypeBuilder& property(const std::string& name, void (T::*setter)(V), FieldRange range = {}) {
        d_.fields[name].read = [setter, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            std::decay_t<V> v{};
            FieldCodec<std::decay_t<V>>::read(v, j, ctx);
            detail::checkRange(v, range, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        return *this;
    }

    // A whole-component rule of the data (counts, ranges that depend on other
    // fields or on the object's place), checked at load.
    TypeBuilder& check(std::string (T::*fn)() const) {
        d_.check = [fn](const Component& c) { return (static_cast<const T&>(c).*fn)(); };
        return *this;
    }

    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        return addOp(name, OpArg::Kind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(bool)) {
        return addOp(name, OpArg::Kind::Bool, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.b); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(int)) {
        return addOp(name, OpArg::Kind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(float)) {
        return addOp(name, OpArg::Kind::Float,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.f); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        return addOp(name, OpArg::Kind::String,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(std::string)) {
        return addOp(name, OpArg::Kind::String,
                     [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    }

    // An operation of several plain parameters; the data gives them as an array
    // of at least `required` values, in order.
    TypeBuilder& op(const std::string& name, void (T::*fn)(const std::vector<OpArg>&),
                    std::vector<OpArg::Kind> params, size_t required) {
        addOp(name, OpArg::Kind::List, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.list); });
        d_.ops[name].params = std::move(params);
        d_.ops[name].requiredParams = required;
        return *this;
    }

private:
    TypeBuilder& addOp(const std::string& name, OpArg::Kind kind, std::function<void(Component&, const OpArg&)> f) {
        d_.ops[name] = OpDesc{name, kind, std::move(f), {}, 0};
        return *this;
    }
    TypeDesc& d_;
};

template <class T>
bool registerComponentType(const std::string& name, void (*describe)(TypeBuilder<T>&)) {
    TypeDesc& d = Registry::instance().add(name, [] { return std::make_unique<T>(); }, typeid(T));
    TypeBuilder<T> b(d);
    describe(b);
    return true;
}

}  // namespace cc

#define CC_REGISTER_COMPONENT_AS(Type, Name)                                                          \
    static void ccDescribe_##Type(::cc::TypeBuilder<Type>& t);                                        \
    [[maybe_unused]] static const bool ccRegistered_##Type =                                          \
        ::cc::registerComponentType<Type>(Name, &ccDescribe_##Type);                                  \
    static void ccDescribe_##Type([[maybe_unused]] ::cc::TypeBuilder<Type>& t)

#define CC_REGISTER_COMPONENT(Type) CC_REGISTER_COMPONENT_AS(Type, #Type)
