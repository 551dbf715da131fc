#pragma once
// The stars of one level button in the level menu: the more of the stored
// stars and the latest result of this run; the latest result becomes the
// stored one.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

// On the star holder, whose parent is the level button named after its scene;
// the holder's children are the star images, inactive in the scene.
class rateStarsInMenu : public Behaviour {
public:
    std::string countLevel;
    int RateThisLevel = 0;

    void onStart() override;
};

}  // namespace cc
