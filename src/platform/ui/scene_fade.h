#pragma once
// The dark veil a new scene comes up from: it starts opaque when one scene replaces another
// and clears over a third of a second of real time (the new scene may start paused). The
// first scene of a run has nothing to fade from and shows at once.

namespace cc {

class SceneFade {
public:
    static constexpr double kSeconds = 0.35;

    // A scene that was shown went; the next one fades in from `now` (real seconds).
    void sceneChanged(double now) { startedAt_ = now; }
    // How dark the veil is at `now`: 1 just after a change, 0 once it has cleared.
    float alpha(double now) const;

private:
    double startedAt_ = -1e9;
};

}  // namespace cc
