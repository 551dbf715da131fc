#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace cc {

// A screen-space canvas: the root of a UI tree drawn over the 3D view. Canvases with a
// higher sort order draw above and take touches first.
class Canvas : public Component {
public:
    int sortOrder = 0;

    void onActiveChanged(bool active) override;
    void onDetach() override;

    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 size() const { return size_; }  // canvas units
    void setLayout(float scale, glm::vec2 size) {
        scaleFactor_ = scale;
        size_ = size;
    }

private:
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
};

// Fades, locks or lets touches through a whole subtree of the UI (a window fading in).
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // multiplies the alpha of every graphic below
    bool interactable = true;    // false: widgets below do nothing with touches
    bool blocksRaycasts = true;  // false: touches pass through the graphics below
    bool ignoreParentGroups = false;

    void setAlpha(float a) { alpha = a; }
};

// How a canvas on the same object scales with the screen.
class CanvasScaler : public Component {
public:
    enum class Mode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    int uiScaleMode = static_cast<int>(Mode::ScaleWithScreenSize);
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;  // 0: follow the width, 1: follow the height
    float scaleFactor = 1.0f;         // constant pixel size mode

    float factorFor(glm::vec2 screenPixels) const;
};

}  // namespace cc
