#pragma once
// The in-level announcement lines, shown by child index: 0 firing resumed,
// 1 one-colour ball missed, 2 bomb bonus, 3 all boxes of a colour destroyed
// (text set by the caller), 4 special balls, 5 nothing moves, 6 motion frozen.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;

class TextUIcontrol : public Behaviour {
public:
    float showSeconds = 2.0f;
    int IntTextIfNotMoveObjectsInScene = 5;
    int TextMoveObjectsInStopInt = 6;

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<bool> ChildEnableBool{false};
    static inline ClassWide<int> ChildInt{0};
    static inline ClassWide<std::string> PrintTextMessage;
    static inline ClassWide<Handle<Text>> GetText;
    static inline ClassWide<Handle<GameObject>> TextIfNotMoveObjectsInScene;
    static inline ClassWide<Handle<GameObject>> TextMoveObjectsInStop;

    void onCreate() override;
    // Shows line `child` (hiding the others); it hides itself after a while.
    static void EnableTextUIFunc(int child);
    // Puts `text` into line `child`.
    static void TextMessageFunc(int child, const std::string& text);
    // The freeze bonus's two lines, wherever the panel keeps them.
    // Takes every line off the screen at once: a window that stops the game
    // would otherwise hold a line over itself, its time on screen frozen.
    static void hideAll();
    static void showNothingMoves();
    static void showMotionFrozen();

    template <void (*Op)(int)>
    void callClassWideInt(int v) { Op(v); }

private:
    static void showLine(const Handle<GameObject>& line);
    void scheduleHide(int child);
    RoutineId hideCall_;
};

}  // namespace cc
