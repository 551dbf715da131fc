/*
 * Keeps the UI system's set of canvases in step with which are active, and works out a canvas's
 * scale from the screen size.
 */
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_system.h"

namespace cc {

void Canvas::onActiveChanged(bool active) {
    auto* ui = engine().system<UiSystem>();
    if (!ui) return;
    if (active)
        ui->addCanvas(this);
    else
        ui->removeCanvas(this);
}

void Canvas::onDetach() {
    if (auto* ui = engine().system<UiSystem>()) ui->removeCanvas(this);
}

float CanvasScaler::factorFor(glm::vec2 screenPixels) const {
    // A zero or negative factor falls back to 1.
    if (uiScaleMode == static_cast<int>(Mode::ConstantPixelSize)) return scaleFactor > 0 ? scaleFactor : 1.0f;
    return canvasScaleFactor(screenPixels, referenceResolution, matchWidthOrHeight);
}

}  // namespace cc
