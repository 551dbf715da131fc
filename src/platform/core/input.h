#pragma once
// The touch list and the back key, as behaviours read them each frame.
// Positions are in window pixels with the origin at the bottom left. The
// platform (SDL events), tests and autoplay all feed it the same way.
#include <glm/glm.hpp>
#include <vector>

namespace cc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What was fed into the touch list, as a recorder of a run sees it.
enum class FedInput { Press, Move, Release, Cancel, Back };

// Sees every feeding call and every frame start, so that a run can be recorded
// whoever feeds it (the window, autoplay, tests) and replayed by feeding the same.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void fed(FedInput kind, int id, glm::vec2 position) = 0;
    // The frame that takes what was fed so far begins.
    virtual void frameBegins() = 0;
};

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame, in pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // The window's mouse presses as this touch, so that a rule can treat a mouse apart from a
    // finger; tests, autoplay and real fingers use lower numbers.
    static constexpr int kMouseTouchId = 90;

    // Feeding: events are queued and become this frame's state in beginFrame().
    void pressTouch(int id, glm::vec2 position);
    void moveTouch(int id, glm::vec2 position);
    void releaseTouch(int id, glm::vec2 position);
    void cancelTouches();
    void pressBack();
    // One tap at a time; nullptr removes it.
    void setTap(InputTap* tap) { tap_ = tap; }

    // Called by the engine at the start of every frame.
    void beginFrame();

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* findTouch(int id) const;
    bool backPressed() const { return backPressed_; }
    // Clicks the UI took this frame; the touch list still shows the touches.
    bool pointerOverUI(int touchId) const;
    void setPointerOverUI(int touchId, bool over);

private:
    struct Event {
        enum Kind { Press, Move, Release, Cancel } kind;
        int id;
        glm::vec2 position;
    };
    Touch* find(int id);
    std::vector<Event> events_;
    std::vector<Touch> touches_;
    std::vector<int> overUI_;
    bool backQueued_ = false;
    bool backPressed_ = false;
    InputTap* tap_ = nullptr;
};

}  // namespace cc
