#pragma once
// The full-screen house advert: one of its promos (picture and caption, scene
// data under child PromosChild), a countdown and a close button. The
// provider drives it; the view only draws and passes the close press on.
#include <functional>

#include "platform/core/behaviour.h"

namespace cc {

// Of a text in two languages (child 0 English, child 1 Russian) shows the one
// the device speaks.
void showDeviceLanguage(GameObject* pair);

class HouseAdvertView : public Behaviour {
public:
    int PromosChild = 0;     // its children are the promos, all hidden but the one playing
    int CountdownChild = 1;  // a text: whole seconds left
    int CloseChild = 2;      // the close button, bound to Close()
    int TagChild = 3;        // the "advert" mark, in two languages
    int CaptionChild = 1;    // of each promo: its caption, in two languages

    // Shows promo `index` (wrapped to the number of promos) and `seconds` left.
    void begin(int index, double seconds);
    void setSecondsLeft(double seconds);
    int promoShown() const { return promo_; }
    // The close button's press (scene binding).
    void Close();

    std::function<void()> onClose;

private:
    int promo_ = -1;
};

}  // namespace cc
