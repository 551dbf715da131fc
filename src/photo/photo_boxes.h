#pragma once
// The photo boxes on the HUD: the box counter, and the box that counts itself
// off it when it goes.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;

// On the HUD's box counter text.
class BoxesCountText_PhotoLevel : public Behaviour {
public:
    static inline ClassWide<Handle<Text>> text_PhotoLevelBoxes;
    static inline ClassWide<int> text_PhotoLevelBoxesInt{0};

    void onStart() override;
    // One box fewer on the counter.
    static void text_PhotoLevelBoxesFunc();
};

// On each photo box (the unit's box child).
class ifDestroyBoxes_PhotoLevel : public Behaviour {
public:
    void onDestroy() override;
};

}  // namespace cc
