#pragma once
// A widget that flies into its place each time it shows (a star or a coin of the win
// window): from an offset and a bigger size, after a delay, with a small overshoot as it
// lands, on real time. Drawing only: layout and hit-testing keep the widget where it rests.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace cc {

class FlyIn : public Component {
public:
    glm::vec2 from{0.0f, 240.0f};  // canvas units from its place at the start
    float fromScale = 2.5f;
    float delay = 0.0f;            // seconds after showing before it starts
    float seconds = 0.45f;

    void onActiveChanged(bool active) override;

    // How far along it is at `now` (real seconds): 0 waiting, 1 landed.
    float progress(double now) const;
    // What it adds to the drawing at `now`: the move and scale about `pivot` (screen pixels) at
    // `unit` pixels per canvas unit, and how opaque it shows (0 while it waits).
    UiFrame frame(double now, glm::vec2 pivot, float unit) const;
    float alpha(double now) const;

private:
    double shownAt_ = -1e9;
};

}  // namespace cc
