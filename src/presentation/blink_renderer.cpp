/*
 * Flips the mesh renderer from an endless routine started on activation: once straight away, then
 * after each interval, which is read again on every round, as is the renderer.
 */
#include "presentation/blink_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_renderer.h"

namespace cc {

void BlinkRenderer::onActivate() { startRoutine(blink()); }

Routine BlinkRenderer::blink() {
    for (;;) {
        if (MeshRenderer* m = gameObject().getComponent<MeshRenderer>()) m->setEnabled(!m->enabled());
        co_await WaitSeconds{interval};
    }
}

}  // namespace cc

using cc::BlinkRenderer;
CC_REGISTER_COMPONENT(BlinkRenderer) { t.field("interval", &BlinkRenderer::interval); }
