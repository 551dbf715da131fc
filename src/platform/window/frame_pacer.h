#pragma once
// Honours a target frame rate when vsync does not: tells how long to wait before the next frame.
namespace cc {

class FramePacer {
public:
    // 0 or less: no limit.
    void setTargetFrameRate(int framesPerSecond);
    int targetFrameRate() const { return target_; }

    // Seconds to wait at time `now` (seconds, any origin) before starting the next frame.
    double waitBefore(double now) const;
    // Marks the start of a frame. A frame that ran late does not make later ones hurry.
    void markFrame(double now);

private:
    int target_ = 60;
    double next_ = 0.0;
    bool started_ = false;
};

}  // namespace cc
