/*
 * Plays a controller's clips on a tree of objects. Reading the scene field loads the controller
 * and checks its events, attaching or setController builds a runtime from it, and activation
 * enrols the animator with the animation system, which drives advance. Each advance asks the
 * runtime for values and events, writes the values to transforms, bodies and UI, then fires the
 * events through the registry. Without a runtime the playback calls change nothing and the queries
 * return empty results.
 */
#include "platform/anim/animator.h"

#include <spdlog/spdlog.h>

#include "platform/anim/anim_data_error.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/object_path.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace cc {
namespace {

// Checks an event against the registry at load, so a typo stops the load instead of
// silently never firing.
std::string checkEvent(const AnimationEvent& e) {
    // "Door.Open" splits into the class Door and the operation Open. Without a dot, find gives
    // npos and npos + 1 wraps to 0, so both halves are the whole string.
    const size_t dot = e.operation.find('.');
    const std::string cls = e.operation.substr(0, dot), op = e.operation.substr(dot + 1);
    const TypeDesc* t = Registry::instance().find(cls);
    if (!t) return "unknown component class \"" + cls + "\"";
    const OpDesc* d = t->findOp(op);
    if (!d) return "\"" + cls + "\" has no operation \"" + op + "\"";
    const bool fits = detail::argFits(e.argument, *d);
    if (!fits) return "the argument of event " + e.operation + " does not fit the operation";
    return {};
}

}  // namespace

template <>
struct FieldCodec<AnimatorControllerRef> {
    static void read(AnimatorControllerRef& v, const nlohmann::json& j, LoadContext& ctx) {
        v.name = detail::readString(j, ctx);
        v.controller.reset();
        if (v.name.empty()) return;
        auto* system = Engine::current().system<AnimationSystem>();
        if (!system) return;
        try {
            v.controller = system->library().controller(v.name);
        } catch (const AnimDataError& e) {
            ctx.fail(e.what());
        }
        // Inline clips are walked on their own because a clip that no state uses would not be met
        // in the layers below, while the layers also reach clips that came from the library.
        for (const auto& [clipName, clip] : v.controller->ownClips)
            for (const auto& e : clip->events)
                if (std::string problem = checkEvent(e); !problem.empty())
                    ctx.fail("controller '" + v.name + "', clip '" + clipName + "': " + problem);
        for (const auto& layer : v.controller->layers)
            for (const auto& st : layer.states)
                if (st.clip)
                    for (const auto& e : st.clip->events)
                        if (std::string problem = checkEvent(e); !problem.empty())
                            ctx.fail("controller '" + v.name + "', clip '" + st.clip->name + "': " + problem);
    }
};

CC_REGISTER_COMPONENT(Animator) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("unscaledTime", &Animator::unscaledTime);
    t.field("enabled", &Animator::enabled);
    t.op("SetTrigger", &Animator::setTrigger);
    t.op("ResetTrigger", &Animator::resetTrigger);
    t.op("Play", &Animator::play);
}

// The runtime is rebuilt, so parameters and the current state do not carry over; a null controller
// leaves the animator without one.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller.controller = c;
    controller.name = c ? c->name : std::string();
    runtime_ = c ? std::make_unique<AnimatorRuntime>(c) : nullptr;
    targets_.clear();
}

void Animator::onAttach() {
    // A controller set from code before attaching has its runtime already, and rebuilding it would
    // lose what was set on it.
    if (controller.controller && !runtime_) runtime_ = std::make_unique<AnimatorRuntime>(controller.controller);
}

void Animator::onActiveChanged(bool active) {
    auto* system = engine().system<AnimationSystem>();
    if (active) {
        // Shown again after being hidden: back to the default state, as the player expects
        // a window's opening animation to play each time it opens.
        if (wasActive_ && runtime_) runtime_->reset();
        // Set only after the test above, so the first activation skips the reset and keeps
        // triggers or states set before the object was shown.
        wasActive_ = true;
        if (system) system->addAnimator(this);
    } else if (system) {
        system->removeAnimator(this);
    }
}

void Animator::onDetach() {
    if (auto* system = engine().system<AnimationSystem>()) system->removeAnimator(this);
}

void Animator::setTrigger(const std::string& name) {
    if (!runtime_ || !runtime_->setTrigger(name))
        spdlog::debug("Animation: \"{}\" has no trigger \"{}\"", gameObject().name(), name);
}

void Animator::resetTrigger(const std::string& name) {
    if (runtime_) runtime_->resetTrigger(name);
}

void Animator::setBool(const std::string& name, bool value) {
    if (!runtime_ || !runtime_->setBool(name, value))
        spdlog::debug("Animation: \"{}\" has no bool \"{}\"", gameObject().name(), name);
}

bool Animator::getBool(const std::string& name) const { return runtime_ && runtime_->getBool(name); }

// An unknown name passes without a log line here, unlike in setTrigger and setBool.
void Animator::setFloat(const std::string& name, float value) {
    if (runtime_) runtime_->setFloat(name, value);
}

void Animator::setInteger(const std::string& name, int value) {
    if (runtime_) runtime_->setInteger(name, value);
}

void Animator::play(const std::string& stateName) {
    if (!runtime_ || !runtime_->play(stateName))
        spdlog::warn("Animation: \"{}\" has no state \"{}\"", gameObject().name(), stateName);
}

std::string Animator::currentStateName(int layer) const { return runtime_ ? runtime_->currentStateName(layer) : ""; }
float Animator::normalizedTime(int layer) const { return runtime_ ? runtime_->normalizedTime(layer) : 0.0f; }
bool Animator::isInTransition(int layer) const { return runtime_ && runtime_->isInTransition(layer); }

bool Animator::localPoseAhead(const GameObject& driven, float seconds, glm::vec3& position,
                              glm::vec3& eulerDegrees) const {
    if (!runtime_) return false;
    const bool playing = enabled && gameObject().activeInHierarchy();
    AnimatorOutput out;
    // A playing animator looks ahead in its own time: 0.02 s at speed 2 samples 0.04 s on. A
    // stopped one samples 0 s ahead, which is the pose it holds.
    runtime_->sampleAhead(playing ? seconds * speed : 0.0f, out);
    // Starts from the present pose, so components that no curve drives come back unchanged.
    position = driven.transform().localPosition();
    eulerDegrees = driven.transform().localEulerAngles();
    bool drives = false;
    for (const AnimatedValue& v : out.values) {
        const bool move = v.property == AnimProperty::LocalPosition, turn = v.property == AnimProperty::LocalRotation;
        // Looked up afresh instead of through target, which fills the cache and so cannot be
        // called from this const method.
        if ((!move && !turn) || findRelativeObject(gameObject(), v.path) != &driven) continue;
        glm::vec3& pose = move ? position : eulerDegrees;
        for (int i = 0; i < 3; ++i)
            if (v.mask & (1u << i)) pose[i] = v.value[i];
        drives = true;
    }
    return drives;
}

// Resolves a path once and then reuses the handle. A destroyed object or an earlier miss leaves a
// null handle, so the path is searched again on the next call; a living object stays the target
// even if it has since moved in the hierarchy.
GameObject* Animator::target(const std::string& path) {
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second) return it->second.get();
    GameObject* o = findRelativeObject(gameObject(), path);
    targets_[path].reset(o);
    return o;
}

void Animator::advance(float seconds) {
    if (!runtime_) return;
    // Tested before each value and event below, as applying or firing one may destroy this
    // animator and leave its members dangling.
    Handle<Animator> self(this);
    runtime_->update(seconds, out_);
    // Copied: applying may switch this object off, and an event may destroy or re-drive it.
    const AnimatorOutput out = out_;
    for (const AnimatedValue& v : out.values) {
        if (!self) return;
        apply(v);
    }
    // Events come after all the values, so an operation sees the pose of this frame, save for
    // kinematic bodies, which are still to travel.
    for (const AnimationEvent* e : out.events) {
        if (!self) return;
        fire(*e);
    }
}

void Animator::apply(const AnimatedValue& v) {
    GameObject* o = target(v.path);
    if (!o) return;
    auto masked = [&](glm::vec3 current) {
        // Bit i of the mask picks component i: mask 2 with a y value of 5 turns (1, 2, 3) into (1,
        // 5, 3).
        for (int i = 0; i < 3; ++i)
            if (v.mask & (1u << i)) current[i] = v.value[i];
        return current;
    };
    Transform& t = o->transform();
    // A kinematic body travels to the pose over the next physics step, so that what rides on
    // it is carried along instead of being left behind by a jump.
    RigidBody* body = o->getComponent<RigidBody>();
    if (body && !body->isKinematic()) body = nullptr;
    // Bodies are moved in world space while curves are local. Under an unrotated, unscaled parent
    // at (10, 0, 0), local (1, 2, 0) becomes (11, 2, 0); an object without a parent uses the
    // identity.
    const glm::mat4 parentWorld = t.parent() ? t.parent()->localToWorld() : glm::mat4(1.0f);
    const glm::quat parentRotation = t.parent() ? t.parent()->rotation() : glm::quat(1, 0, 0, 0);
    switch (v.property) {
        case AnimProperty::LocalPosition:
            if (body)
                body->movePosition(glm::vec3(parentWorld * glm::vec4(masked(t.localPosition()), 1.0f)));
            else
                t.setLocalPosition(masked(t.localPosition()));
            break;
        case AnimProperty::LocalRotation:
            if (body)
                body->moveRotation(parentRotation * quatFromEulerDegrees(masked(t.localEulerAngles())));
            else
                t.setLocalEulerAngles(masked(t.localEulerAngles()));
            break;
        case AnimProperty::LocalScale: t.setLocalScale(masked(t.localScale())); break;
        case AnimProperty::Active: o->setActive(v.value[0] >= 0.5f); break;
        case AnimProperty::Color:
            if (auto* g = o->getComponent<Graphic>())
                for (int i = 0; i < 4; ++i)
                    if (v.mask & (1u << i)) g->color[i] = v.value[i];
            break;
        case AnimProperty::AnchoredPosition:
            if (auto* r = o->getComponent<RectTransform>())
                for (int i = 0; i < 2; ++i)
                    if (v.mask & (1u << i)) r->anchoredPosition[i] = v.value[i];
            break;
        case AnimProperty::Alpha:
            // A canvas group fades its whole window; otherwise the object's own graphic.
            if (auto* group = o->getComponent<CanvasGroup>())
                group->alpha = v.value[0];
            else if (auto* g = o->getComponent<Graphic>())
                g->color.a = v.value[0];
            break;
    }
}

void Animator::fire(const AnimationEvent& e) {
    GameObject* o = target(e.target);
    if (!o) {
        spdlog::warn("Animation: event {} of \"{}\": no object at \"{}\"", e.operation, gameObject().name(), e.target);
        return;
    }
    const size_t dot = e.operation.find('.');
    Binding b;
    b.target.reset(o);
    b.component = e.operation.substr(0, dot);
    b.op = e.operation.substr(dot + 1);
    const TypeDesc* t = Registry::instance().find(b.component);
    // Only controllers read through the field codec had their events checked, so one given to
    // setController may name an unknown class or operation; the binding is then invoked without an
    // argument.
    const OpDesc* d = t ? t->findOp(b.op) : nullptr;
    b.arg = d ? detail::argFromJson(e.argument, *d) : OpArg::none();
    b.invoke();
}

}  // namespace cc
