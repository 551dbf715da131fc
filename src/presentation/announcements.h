#pragma once
// The in-level announcement lines, shown by child index: 0 firing resumed,
// 1 one-colour ball missed, 3 all boxes of a colour destroyed, and so on.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class TextUIcontrol : public Behaviour {
public:
    float showSeconds = 2.0f;

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<int> ChildInt{0};
    static inline ClassWide<std::string> PrintTextMessage;

    void onCreate() override;
    // Shows line `child` (hiding the others); it hides itself after a while.
    static void EnableTextUIFunc(int child);
    // Puts `text` into line `child`.
    static void TextMessageFunc(int child, const std::string& text);

    template <void (*Op)(int)>
    void callClassWideInt(int v) { Op(v); }

private:
    void scheduleHide(int child);
    RoutineId hideCall_;
};

}  // namespace cc
