#pragma once
// Colour-blind marks: a shape on every box and ball by its colour (a circle on red, a
// triangle on green, a square on blue), drawn by their shared materials, and the same shapes
// on the HUD's colour counters. Off by default; the main menu's settings switch it. It changes
// pictures only, never what the game does.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class MaterialLibrary;
class Toggle;

class ColourMarks : public Behaviour {
public:
    static constexpr const char* kPrefsKey = "Display.ColourMarks";
    // Shape numbers the lit shader draws.
    enum Shape { None = 0, Circle = 1, Triangle = 2, Square = 3 };

    // The HUD's marks over the red, green and blue counters (none in the menus).
    Handle<GameObject> RedMark, GreenMark, BlueMark;
    // The settings switch, shown as stored (main menu only).
    Handle<Toggle> Switch;

    void onCreate() override;
    // The settings switch: stores the choice and shows it at once.
    void SetMarks(bool on);

    static bool stored();
    // Puts each colour's shape on its box and ball materials, or takes them off.
    static void applyToMaterials(MaterialLibrary& materials, bool on);

private:
    void show(bool on);
};

}  // namespace cc
