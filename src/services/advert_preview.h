#pragma once
// Plays house adverts one after another, for looking at them (the
// "AdvertPreview" scene): initialises the service, waits for a placement to
// load, shows it, and starts again when it ends.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class AdvertPreview : public Behaviour {
public:
    std::string placement = "video";
    std::string gameId = "preview";

    void onStart() override;

private:
    Routine playWhenReady();
    bool waiting_ = false;
};

}  // namespace cc
