/*
 * Registers the system with the engine during static initialisation and drives the animators that
 * have added themselves, once per frame. It also owns the animation library, built on first
 * request. Animators are held through handles, so a destroyed one reads as empty and is skipped
 * until a cleanup drops it.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"

namespace cc {
namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Engine::registerDefaultSystem(300, [] { return std::make_unique<AnimationSystem>(); });
    return true;
}();
}  // namespace

AnimationSystem::AnimationSystem() = default;

AnimationLibrary& AnimationSystem::library() {
    if (!library_) {
        // The scene's asset folder first (test fixtures), then the game's own animations.
        std::vector<std::string> dirs;
        std::string own = engine().scenes().assetDir() + "/animations";
        dirs.push_back(own);
        // When the scene uses the built-in asset folder the two paths match, and one entry is
        // enough.
        if (own != AnimationLibrary::defaultDirectory()) dirs.push_back(AnimationLibrary::defaultDirectory());
        library_ = std::make_unique<AnimationLibrary>(dirs);
    }
    return *library_;
}

void AnimationSystem::addAnimator(Animator* a) {
    Handle<Animator> h(a);
    if (std::find(animators_.begin(), animators_.end(), h) == animators_.end()) animators_.push_back(h);
}

void AnimationSystem::removeAnimator(Animator* a) {
    std::erase_if(animators_, [&](const Handle<Animator>& h) { return !h || h.get() == a; });
}

void AnimationSystem::onSceneUnloaded() {
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

void AnimationSystem::afterFrame() {
    const TimeState& t = engine().time();
    // A snapshot: animation events may add, remove or deactivate animators.
    std::vector<Handle<Animator>> list = animators_;
    // An animator added during this loop waits for the next frame; one switched off by an earlier
    // animator fails the check here.
    for (auto& h : list) {
        Animator* a = h.get();
        if (!a || !a->enabled || !a->gameObject().activeInHierarchy()) continue;
        a->advance((a->unscaledTime ? t.unscaledDelta : t.delta) * a->speed);
    }
}

}  // namespace cc
