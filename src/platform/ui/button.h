#pragma once

#include <functional>
#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace cc {

// A button: a click (down and up over it) while interactable calls every bound operation
// from the scene data, then every listener added in code.
class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    BindingList onClick;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Presses it as a click would (tests, keyboard): does nothing while not interactable.
    void press();

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace cc
