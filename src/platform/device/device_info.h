#pragma once

#include "platform/device/screen_size.h"

#include <optional>
#include <string>

namespace cc {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// What the game asks the platform to do with the display orientation.
enum class OrientationRequest { AutoRotation, Portrait, LandscapeLeft };

// Values from the command line (--lang, --memory-mb, --cpus, --dpi, --screen) or a test; each
// one that is set replaces what the platform reported.
struct DeviceOverrides {
    std::optional<std::string> language = {}; // a code or a name, as parseLanguage takes it
    std::optional<int> memoryMb = {};
    std::optional<int> cpuCount = {};
    std::optional<float> dpi = {};
    std::optional<ScreenSize> screen = {};
};

// The device facts behaviours branch on. Plain values: detect() reads them once from the
// platform, the window updates the screen when it knows it, overrides and tests set the rest.
class DeviceInfo {
public:
    // Shown until the window reports its size, and in headless runs.
    static constexpr ScreenSize kDefaultScreen{1280, 720};
    // Some platforms report no density; aiming divides by it.
    static constexpr float kFallbackDpi = 96.0f;

    // Reads the locale, memory, processors and host name; the screen and density only when
    // SDL's video is already up (headless runs keep the defaults). Needs no SDL_Init.
    static DeviceInfo detect();

    // Validates every set field first and throws std::invalid_argument naming the bad one,
    // leaving this object unchanged; otherwise applies them all.
    void applyOverrides(const DeviceOverrides& overrides);

    const std::string& systemLanguage() const { return language_; }
    int systemMemoryMb() const { return memoryMb_; }
    int processorCount() const { return cpuCount_; }
    const std::string& deviceName() const { return deviceName_; }
    int screenWidth() const { return screen_.width; }
    int screenHeight() const { return screen_.height; }
    ScreenSize screenSize() const { return screen_; }
    float dpi() const { return dpi_; }
    // Portrait when taller than wide; a desktop screen cannot turn, so the other side is
    // landscape-left.
    ScreenOrientation orientation() const;

    // The last request; 0 means none was made (the display's own rate).
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0; }
    OrientationRequest requestedOrientation() const { return requestedOrientation_; }
    void setRequestedOrientation(OrientationRequest request) { requestedOrientation_ = request; }

    void setSystemLanguage(std::string language) { language_ = std::move(language); }
    void setSystemMemoryMb(int mb) { memoryMb_ = mb; }
    void setProcessorCount(int count) { cpuCount_ = count; }
    void setDeviceName(std::string name) { deviceName_ = std::move(name); }
    void setScreenSize(ScreenSize size) { screen_ = size; }
    // 0, negative or not-a-number densities become kFallbackDpi.
    void setDpi(float dpi);
    // The density the display reports once a window is on it; an override keeps its own.
    void reportDisplayDpi(float dpi);

private:
    std::string language_ = "English";
    int memoryMb_ = 0;
    int cpuCount_ = 1;
    std::string deviceName_ = "PC";
    ScreenSize screen_ = kDefaultScreen;
    float dpi_ = kFallbackDpi;
    bool dpiOverridden_ = false;
    int targetFrameRate_ = 0;
    OrientationRequest requestedOrientation_ = OrientationRequest::AutoRotation;
};

// The host name, or "PC" when there is none.
std::string readDeviceName();

} // namespace cc
