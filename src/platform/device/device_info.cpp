/*
 * Gathers the machine's facts once into a plain value object, then lets overrides replace them.
 * Detection starts from the member defaults and overwrites what the platform can answer, so a
 * failed screen or density query still leaves usable values. Densities reported later by the
 * display pass through the same check as detected ones, unless an override has fixed the density.
 */
#include "platform/device/device_info.h"

#include "platform/device/system_language.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <stdexcept>
#include <unistd.h>

namespace cc {

std::string readDeviceName() {
    char name[256] = {};
    // The buffer starts zeroed and its last byte is never offered to gethostname, so even a
    // cut-off name stays terminated.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "PC";
    return name;
}

DeviceInfo DeviceInfo::detect() {
    DeviceInfo info;
    info.language_ = resolveSystemLanguage(readLocaleSources());
    info.memoryMb_ = SDL_GetSystemRAM();
    info.cpuCount_ = SDL_GetCPUCount() > 0 ? SDL_GetCPUCount() : 1;
    info.deviceName_ = readDeviceName();

    // Display queries need SDL's video subsystem; without it the default screen and density
    // remain.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
            info.screen_ = {mode.w, mode.h};
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0) {
            spdlog::info("Device: no display density ({}); using {}", SDL_GetError(), kFallbackDpi);
            // Zero is not a valid density, so setDpi below turns it into kFallbackDpi.
            ddpi = 0.0f;
        }
        info.setDpi(ddpi);
    }
    return info;
}

void DeviceInfo::setDpi(float dpi) { dpi_ = std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi; }

void DeviceInfo::reportDisplayDpi(float dpi) {
    if (!dpiOverridden_) setDpi(dpi);
}

ScreenOrientation DeviceInfo::orientation() const {
    return screen_.height > screen_.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

// Works in two passes: everything that can be rejected is parsed or checked before the first
// member is written, so a throw leaves no half-applied set. A new field needs its check in the
// first pass.
void DeviceInfo::applyOverrides(const DeviceOverrides& overrides) {
    std::optional<std::string> language;
    if (overrides.language) language = parseLanguage(*overrides.language);
    if (overrides.memoryMb && *overrides.memoryMb < 1)
        throw std::invalid_argument("memory size " + std::to_string(*overrides.memoryMb) +
                                    " MB must be at least 1");
    if (overrides.cpuCount && *overrides.cpuCount < 1)
        throw std::invalid_argument("processor count " + std::to_string(*overrides.cpuCount) +
                                    " must be at least 1");
    if (overrides.dpi && !(std::isfinite(*overrides.dpi) && *overrides.dpi > 0.0f))
        throw std::invalid_argument("dpi " + std::to_string(*overrides.dpi) + " must be above 0");
    if (overrides.screen && (overrides.screen->width < 1 || overrides.screen->height < 1))
        throw std::invalid_argument("screen size " + std::to_string(overrides.screen->width) + "x" +
                                    std::to_string(overrides.screen->height) + " must be at least 1x1");

    if (language) language_ = *language;
    if (overrides.memoryMb) memoryMb_ = *overrides.memoryMb;
    if (overrides.cpuCount) cpuCount_ = *overrides.cpuCount;
    if (overrides.dpi) {
        dpi_ = *overrides.dpi;
        // From here on reportDisplayDpi is ignored, while a direct setDpi still takes effect.
        dpiOverridden_ = true;
    }
    if (overrides.screen) screen_ = *overrides.screen;
}

} // namespace cc
