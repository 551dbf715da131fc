#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/graphic.h"

namespace cc {

class GameObject;

// Base of the widgets a player presses: the interactable flag and the colour tint of the
// target graphic for normal, pressed and disabled states. A widget that is not
// interactable still takes touches (they stop at it) but does nothing with them.
class Selectable : public Component {
public:
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Handle<GameObject> targetGraphic;  // none: the graphic on this object

    void setInteractable(bool on) { interactable = on; }
    // Interactable here and not locked by a canvas group above.
    bool isInteractable() const { return interactable && groupAllows_; }
    void setGroupAllows(bool allows) { groupAllows_ = allows; }
    bool isPressed() const { return pressCount_ > 0; }

    // Called by the UI system once a frame to tint the target graphic.
    void updateTint();
    Graphic* graphic() const;

    // The scale the widget and what it holds are drawn at, `now` in real seconds: pressed
    // widgets sink and spring back (PressBounce); 1 for widgets that do not bounce.
    float pressScale(double now) const;

    // A widget hidden while held is not still pressed when it shows again.
    void onActiveChanged(bool active) override {
        if (!active) {
            pressCount_ = 0;
            releaseDepth_ = 0.0f;
        }
    }

protected:
    void pressBegan();
    void pressEnded();
    // Sliders are dragged, not pressed: they keep their size.
    bool bounces_ = true;

private:
    int pressCount_ = 0;
    bool groupAllows_ = true;
    double pressChangedAt_ = 0.0;  // real time of the last press or release
    float releaseDepth_ = 0.0f;
};

}  // namespace cc
