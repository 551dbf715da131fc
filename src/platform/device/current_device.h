#pragma once

namespace cc {

class DeviceInfo;

// The device facts behaviours read. The app (or a test) owns the object and installs it here;
// device() without one is a fault of the caller and throws std::logic_error.
DeviceInfo& device();
DeviceInfo* currentDevice();
void setCurrentDevice(DeviceInfo* info);
// Whether the installed device speaks Russian (texts then show their Russian form); false without one.
bool deviceSpeaksRussian();

} // namespace cc
