#pragma once
// The exit question of the main menu: the back key shows or hides child 0
// (the question window); its buttons quit or close it.
#include "platform/core/behaviour.h"

namespace cc {

class ExitWindow : public Behaviour {
public:
    void onFrame() override;
    void Quit();
    void Stay();

private:
    GameObject* question() const;
};

}  // namespace cc
