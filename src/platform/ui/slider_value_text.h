#pragma once
// Shows a slider's value in the text on the same object, so the player sees the number the
// slider stands at.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cc {

class Slider;

class SliderValueText : public Behaviour {
public:
    Handle<Slider> slider;
    int decimals = 2;

    void onActivate() override;
    void onFrame() override;

private:
    void show();
};

}  // namespace cc
