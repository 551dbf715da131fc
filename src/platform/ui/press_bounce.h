#pragma once
// The scale a pressed widget is drawn at: it sinks while held and springs back with a small
// overshoot once let go. Drawing only: layout and hit-testing keep the widget's own rect.

namespace cc {

struct PressBounce {
    static constexpr float kDepth = 0.08f;         // how far a held widget shrinks
    static constexpr float kSinkSeconds = 0.06f;   // time to sink all the way
    static constexpr float kSpringSeconds = 0.5f;  // the spring back has settled by then

    // Scale while held, `heldFor` seconds after the press.
    static float held(double heldFor);
    // Scale `since` seconds after the release of a press that had sunk to `depthAtRelease`.
    static float released(float depthAtRelease, double since);
    // How far a press held this long has sunk (1 - held()).
    static float depth(double heldFor) { return 1.0f - held(heldFor); }
};

}  // namespace cc
