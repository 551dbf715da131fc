#pragma once

#include <vector>

#include "platform/anim/animation_library.h"
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace cc {

class Animator;

// Advances every active animator once a frame, after the frame hooks, so what behaviours
// set this frame (triggers, bools) shows in the same frame.
class AnimationSystem : public EngineSystem {
public:
    AnimationSystem();

    void afterFrame() override;
    void onSceneUnloaded() override;

    AnimationLibrary& library();
    void addAnimator(Animator* a);
    void removeAnimator(Animator* a);

private:
    std::unique_ptr<AnimationLibrary> library_;
    std::vector<Handle<Animator>> animators_;
};

}  // namespace cc
