#pragma once
// A call from data to an operation of a component: what a button click, a
// toggle change, an animation event or a path trigger does.
//   {"target": "/Canvas/#1", "component": "SavePrefsScript", "op": "Sbros"}
//   {"target": "#0", "component": "GameObject", "op": "SetActive", "arg": false}
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace cc {

class GameObject;
struct OpDesc;

struct OpArg {
    // List carries several plain values, for an operation of more than one parameter.
    enum class Kind { None, Bool, Int, Float, String, List };
    Kind kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
    std::vector<OpArg> list;

    static OpArg none() { return {}; }
    static OpArg ofBool(bool v) { OpArg a; a.kind = Kind::Bool; a.b = v; return a; }
    static OpArg ofInt(int v) { OpArg a; a.kind = Kind::Int; a.i = v; return a; }
    static OpArg ofFloat(float v) { OpArg a; a.kind = Kind::Float; a.f = v; return a; }
    static OpArg ofString(std::string v) { OpArg a; a.kind = Kind::String; a.s = std::move(v); return a; }
    static OpArg ofList(std::vector<OpArg> v) { OpArg a; a.kind = Kind::List; a.list = std::move(v); return a; }
};

struct Binding {
    Handle<GameObject> target;
    std::string component;  // registered class name, or "GameObject"
    std::string op;
    OpArg arg;
    // True when the argument comes from the caller (a toggle's or slider's new
    // value) rather than from the data.
    bool dynamicArg = false;

    // Runs the operation; a missing target or component leaves it undone
    // (logged), as data faults never stop the game.
    void invoke() const;
    void invoke(const OpArg& callerArg) const;
};

using BindingList = std::vector<Binding>;
void invokeAll(const BindingList& list);
void invokeAll(const BindingList& list, const OpArg& callerArg);

}  // namespace cc
