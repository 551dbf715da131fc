#pragma once
// The HUD's per-colour box counters. When a counter reaches 0 the lightning
// icon jumps to it and the counter leaves the HUD.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;

// Shared work of the four counters; each class keeps its own class-wide fields.
struct BoxCounterFields {
    ClassWide<Handle<Text>>& text;
    ClassWide<int>& remaining;
    ClassWide<Handle<GameObject>>& tr;
};
void startBoxCounter(Behaviour& self, const BoxCounterFields& f, int count);
void countOneBox(const BoxCounterFields& f);

class redBoxesCountText : public Behaviour {
public:
    static inline ClassWide<Handle<Text>> textRedBoxes;
    static inline ClassWide<int> textRedBoxesInt{0};
    static inline ClassWide<Handle<GameObject>> tr;
    void onStart() override;
    static void textRedBoxesFunc();
};

class GreenBoxesCountText : public Behaviour {
public:
    static inline ClassWide<Handle<Text>> textGreenBoxes;
    static inline ClassWide<int> textGreenBoxesInt{0};
    static inline ClassWide<Handle<GameObject>> tr;
    void onStart() override;
    static void textGreenBoxesFunc();
};

class BlueBoxesCountText : public Behaviour {
public:
    static inline ClassWide<Handle<Text>> textBlueBoxes;
    static inline ClassWide<int> textBlueBoxesInt{0};
    static inline ClassWide<Handle<GameObject>> tr;
    void onStart() override;
    static void textBlueBoxesFunc();
};

class StoneBoxesCountText : public Behaviour {
public:
    static inline ClassWide<Handle<Text>> textStoneBoxes;
    static inline ClassWide<int> textStoneBoxesInt{0};
    static inline ClassWide<Handle<GameObject>> tr;
    void onStart() override;
    // The stone counter's operation carries the green name.
    static void textGreenBoxesFunc();
};

}  // namespace cc
