#pragma once
// A level played headless in the bench's own process: an in-memory store and the
// test device (with a memory size of the bench's choosing), as the tests' harness
// has them, and the thread's CPU clock to time it by.
#include <memory>
#include <string>

#include "features/walking_cannon_spawn.h"
#include "platform/core/class_wide.h"
#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "thread_clock.h"

namespace cc::bench {

// A level here starts as after the cannon was chosen: the choose-a-cannon
// window would hold the game at time scale 0, and nobody is there to answer it.
inline void skipCannonChoice() { Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = false; }

struct HeadlessLevel {
    std::unique_ptr<PrefsStore> prefs = PrefsStore::openInMemory();
    DeviceInfo device;
    std::unique_ptr<Engine> engine;

    explicit HeadlessLevel(int memoryMb = 2048) {
        resetAllClassWide();
        skipCannonChoice();
        device.setSystemLanguage("English");
        device.setSystemMemoryMb(memoryMb);
        device.setProcessorCount(2);
        device.setScreenSize(DeviceInfo::kDefaultScreen);
        device.setDpi(96);
        setCurrentPrefs(prefs.get());
        setCurrentDevice(&device);
        engine = std::make_unique<Engine>();
    }
    ~HeadlessLevel() {
        engine.reset();
        setCurrentPrefs(nullptr);
        setCurrentDevice(nullptr);
        resetAllClassWide();
    }
    HeadlessLevel(const HeadlessLevel&) = delete;
};

}  // namespace cc::bench
