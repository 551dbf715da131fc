#pragma once
// The behaviours on the coloured box inside a unit: the destroyed-box sound
// and counter call, and the clearing of every box of a colour at once when
// the one-colour special ball raised the colour's flag.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

// What a colour needs: its flag, its counter call and its announcement.
struct BoxColour {
    ClassWide<bool>* clearFlag;
    void (*countOne)();
    bool (*counterExists)();
    const char* english;
    const char* russian;
};

class ColourBoxBehaviour : public Behaviour {
public:
    float TimeDestroyBoxes = 0;
    std::string BoxDestroyText;
    float pollWait = 0.5f;

    void onStart() override;
    void onDestroy() override;
    void RestartCorut();

protected:
    virtual const BoxColour& colour() const = 0;

private:
    Routine pollRoutine();
};

class DestroyRedBoxes : public ColourBoxBehaviour {
public:
    static inline ClassWide<bool> redBoxesDelBool{false};

protected:
    const BoxColour& colour() const override;
};

class DestroyGreenBoxes : public ColourBoxBehaviour {
public:
    static inline ClassWide<bool> greenBoxesDelBool{false};

protected:
    const BoxColour& colour() const override;
};

class DestroyBlueBoxes : public ColourBoxBehaviour {
public:
    static inline ClassWide<bool> blueBoxesDelBool{false};

protected:
    const BoxColour& colour() const override;
};

// Stone boxes: no clearing; the counter call and its sound only.
class DestroyStoneBoxes : public Behaviour {
public:
    void onDestroy() override;
};

}  // namespace cc
