// Registers the UI test probes for scene data.
#include "platform/core/registry.h"
#include "ui/ui_test_scene.h"

namespace cc::test {

CC_REGISTER_COMPONENT(UiProbe) {
    t.op("Count", &UiProbe::Count);
    t.op("TakeInt", &UiProbe::TakeInt);
    t.op("TakeFloat", &UiProbe::TakeFloat);
    t.op("TakeBool", &UiProbe::TakeBool);
}

CC_REGISTER_COMPONENT(DragProbe) {}

}  // namespace cc::test
