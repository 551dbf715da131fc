#include "platform/core/input.h"

#include <algorithm>

namespace cc {

void Input::pressTouch(int id, glm::vec2 p) {
    if (tap_) tap_->fed(FedInput::Press, id, p);
    events_.push_back({Event::Press, id, p});
}
void Input::moveTouch(int id, glm::vec2 p) {
    if (tap_) tap_->fed(FedInput::Move, id, p);
    events_.push_back({Event::Move, id, p});
}
void Input::releaseTouch(int id, glm::vec2 p) {
    if (tap_) tap_->fed(FedInput::Release, id, p);
    events_.push_back({Event::Release, id, p});
}
void Input::cancelTouches() {
    if (tap_) tap_->fed(FedInput::Cancel, 0, {});
    events_.push_back({Event::Cancel, 0, {}});
}
void Input::pressBack() {
    if (tap_) tap_->fed(FedInput::Back, 0, {});
    backQueued_ = true;
}

Touch* Input::find(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

const Touch* Input::findTouch(int id) const {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::beginFrame() {
    if (tap_) tap_->frameBegins();
    // Touches that ended last frame are gone; the rest start the frame still.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // A touch pressed and released within one frame still shows its press;
    // the release waits for the next frame.
    std::vector<Event> later;
    for (const Event& e : events_) {
        Touch* t = find(e.id);
        switch (e.kind) {
            case Event::Press:
                // A press for a touch that is still down is only a move; a
                // press right after its release waits for the next frame.
                if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    break;
                }
                if (t) {
                    later.push_back(e);
                    break;
                }
                touches_.push_back(Touch{e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
                break;
            case Event::Move:
                if (!t) break;
                if (t->phase == TouchPhase::Ended) {
                    later.push_back(e);
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                break;
            case Event::Release:
                if (!t) break;
                // A release after this frame's end belongs to the next press of the same finger.
                if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended) {
                    later.push_back(e);
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
                break;
            case Event::Cancel:
                for (auto& tt : touches_) tt.phase = TouchPhase::Canceled;
                break;
        }
    }
    events_ = std::move(later);
    backPressed_ = backQueued_;
    backQueued_ = false;
    overUI_.clear();
}

bool Input::pointerOverUI(int id) const { return std::find(overUI_.begin(), overUI_.end(), id) != overUI_.end(); }

void Input::setPointerOverUI(int id, bool over) {
    auto it = std::find(overUI_.begin(), overUI_.end(), id);
    if (over && it == overUI_.end()) overUI_.push_back(id);
    if (!over && it != overUI_.end()) overUI_.erase(it);
}

}  // namespace cc
