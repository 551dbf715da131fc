#pragma once
// The stars of one level button in a level menu: the more of the stored
// stars and the latest result of this run; the latest result becomes the
// stored one. The photo level menu's rows read the photo rating.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

struct LevelResultKind;

// On the star holder, whose parent is the level button named after its scene;
// the holder's children are the star images, inactive in the scene.
class MenuStarRow : public Behaviour {
public:
    std::string countLevel;
    int RateThisLevel = 0;

    void onStart() override;

protected:
    explicit MenuStarRow(const LevelResultKind& kind) : kind_(kind) {}

private:
    const LevelResultKind& kind_;
};

class rateStarsInMenu : public MenuStarRow {
public:
    rateStarsInMenu();
};

class rateStarsInMenu_PhotoLevel : public MenuStarRow {
public:
    rateStarsInMenu_PhotoLevel();
};

}  // namespace cc
