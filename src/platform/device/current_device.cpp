/*
 * Holds one process-wide pointer without owning it, so the installed object must outlive its use
 * here, or be replaced or cleared with null first.
 */
#include "platform/device/current_device.h"

#include "platform/device/device_info.h"

#include <stdexcept>

namespace cc {

namespace {
DeviceInfo* current = nullptr;
}

DeviceInfo& device() {
    if (!current) throw std::logic_error("Device: no device info installed; call setCurrentDevice first");
    return *current;
}

DeviceInfo* currentDevice() { return current; }

void setCurrentDevice(DeviceInfo* info) { current = info; }

bool deviceSpeaksRussian() { return current && current->systemLanguage() == "Russian"; }

} // namespace cc
