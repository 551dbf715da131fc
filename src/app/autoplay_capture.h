#pragma once
// Autoplay of the capture scene, as a player with a picture in hand: the picture comes from the
// gallery (--picture), the player waits for it to fill the frame and presses "Take picture"
// through the touch list; the run ends once the crop is written, or at once when the picture is
// refused. Each end is one JSON line on standard output.
#include <string>

#include "app/autoplay.h"

namespace cc {

class Engine;

class CaptureAutoplayer {
public:
    explicit CaptureAutoplayer(Engine& engine) : engine_(engine), tap_(engine, kFinger) {}
    void beforeFrame();
    bool finished() const { return finished_; }
    // True when the run ended because the picture was refused.
    bool refused() const { return refused_; }

private:
    static constexpr int kFinger = 3;
    void report(const std::string& event, const std::string& detail);

    Engine& engine_;
    FingerTap tap_;
    int stillFrames_ = 0;
    bool pressed_ = false;
    int framesSincePress_ = 0;
    bool finished_ = false;
    bool refused_ = false;
};

}  // namespace cc
