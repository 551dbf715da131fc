#pragma once
// The advert window of the level canvas: while it is open the game stands
// still (time scale 0), the bonus buttons are blocked and the in-game buttons
// 0 and 2 are hidden; closing it gives the game back.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class AdsWindowControl : public Behaviour {
public:
    // Child of the window's parent that blocks the bonus buttons.
    int BlockBonusButtonsPanel = 1;

    void onActivate() override;
    void onDeactivate() override;

private:
    void setBlockingPanel(bool shown);
    // The refresh flag of the bonus panel of the running level's kind.
    static ClassWide<bool>& bonusPanelRefresh();
};

// Opens child WindowChild (the advert window) exactly while an advert plays,
// whichever part of the game asked for it.
class AdsWindowWhileAdvert : public Behaviour {
public:
    int WindowChild = 0;

    void onFrame() override;
};

}  // namespace cc
