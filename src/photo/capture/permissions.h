#pragma once
// The capture scene's permission path: asking for the Pictures folder before the scene loads,
// the window shown while it is not allowed, and the polling that reloads the scene once it is.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class CanvasScaler;
class Gallery;

// Set to 1 once the permission is known to be granted.
inline constexpr const char* kUserAuthorizedKey = "UserAuthorizedTrue";
inline constexpr const char* kCaptureScene = "ChangeUserTexture";

// On the object a scene shows when the player chooses to change the picture: asks, and loads the
// capture scene once allowed; until then shows its child 0 (a hint) and asks again every second.
class PermissionsCheck : public Behaviour {
public:
    float waitSeconds = 1.0f;
    void onActivate() override;
    void Restart();

private:
    Routine StartPerm();
};

class PermissionsWindowControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> WindowIfNoPermissions;
    void onCreate() override;
    void onStart() override;
};

// Shows its child 0 (a hint) 3 s after start while the permission is missing.
class CheckApplicationFocus : public Behaviour {
public:
    void onStart() override;
};

// On the window shown while the permission is missing: lays its canvas out at 1280x720 while
// shown, at the screen's own size otherwise; while OneCall holds it waits for the permission and
// then reloads the scene.
class CanvasCorrect : public Behaviour {
public:
    Handle<CanvasScaler> scalerScreen;
    Handle<Gallery> GetGallery;
    static inline ClassWide<bool> OneCall{true};
    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
};

// Sets the canvas scaler's reference resolution to the screen's size in pixels.
void matchScreenResolution(CanvasScaler& scaler);

}  // namespace cc
