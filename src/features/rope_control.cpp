/*
 * Tests the device once, at start, and either leaves the assembly alone or lowers the shared box
 * count and destroys the object in the same hook, so that count and scene stay in step.
 */
#include "features/rope_control.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "shooting/boxes_count.h"

namespace cc {

bool RopeControl::strongEnough() {
    const DeviceInfo& d = device();
    // Both limits must be met: 16000 MB with 7 processors is still too weak.
    return d.systemMemoryMb() >= kMinMemoryMb && d.processorCount() >= kMinProcessors;
}

std::string RopeControl::checkData() const {
    if (!gameObject().getComponent<ifDestroyChildrenObj>())
        return "RopeControl belongs on a box unit (with ifDestroyChildrenObj), which is the one box it takes out "
               "of the count";
    return {};
}

void RopeControl::onStart() {
    if (strongEnough()) return;
    spdlog::info("Boxes: rope box \"{}\" removed, the device has {} MB and {} processors", gameObject().name(),
                 device().systemMemoryMb(), device().processorCount());
    --BoxesCount::_BoxesCount;
    engine().destroy(&gameObject());
}

}  // namespace cc

using cc::RopeControl;
CC_REGISTER_COMPONENT(RopeControl) { t.check(&RopeControl::checkData); }
