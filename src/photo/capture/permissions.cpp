/*
 * Polls the picture permission and moves the scenes on once it is granted. PermissionsCheck waits
 * and then loads the capture scene; there PermissionsWindowControl decides at start whether the
 * window shows, and CanvasCorrect watches frame by frame until the class-wide OneCall is cleared,
 * here or by Gallery::picked. The stored kUserAuthorizedKey lets later starts skip the window's
 * check.
 */
#include "photo/capture/permissions.h"

#include <spdlog/spdlog.h>

#include "photo/capture/gallery.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_system.h"
#include "platform/services/picture_permission.h"
#include "platform/ui/canvas.h"

namespace cc {

namespace {

// A platform with no permission service counts as not granted.
bool permissionGranted() {
    PicturePermission* p = currentPicturePermission();
    return p && p->granted();
}

void askPermission() {
    if (PicturePermission* p = currentPicturePermission()) p->request();
}

void showChild0(GameObject& o, bool on) {
    if (GameObject* c = o.child(0)) c->setActive(on);
}

}  // namespace

void matchScreenResolution(CanvasScaler& scaler) {
    const RenderSystem* render = Engine::current().system<RenderSystem>();
    scaler.referenceResolution = render ? glm::vec2(render->screenWidth(), render->screenHeight())
                                        : glm::vec2(1280.0f, 720.0f);
}

void PermissionsCheck::onActivate() {
    askPermission();
    startRoutine(StartPerm());
}

void PermissionsCheck::Restart() { startRoutine(StartPerm()); }

Routine PermissionsCheck::StartPerm() {
    co_await WaitSeconds{waitSeconds};
    if (permissionGranted()) {
        engine().loadScene(kCaptureScene);
    } else {
        askPermission();
        showChild0(gameObject(), true);
    }
    // Each pass ends by starting the next, so the polling needs no loop; the wait at the top
    // spaces the passes.
    startRoutine(StartPerm());
}

// Held class-wide so CanvasCorrect can hide the window without a reference of its own.
void PermissionsWindowControl::onCreate() { WindowIfNoPermissions = gameObject().child(0); }

void PermissionsWindowControl::onStart() {
    PrefsStore& store = prefs();
    if (store.hasKey(kUserAuthorizedKey)) return;
    if (permissionGranted())
        store.setInt(kUserAuthorizedKey, 1);
    else if (GameObject* window = WindowIfNoPermissions.get().get())
        window->setActive(true);
}

void CheckApplicationFocus::onStart() {
    Handle<GameObject> self(&gameObject());
    // The object may be gone after 3 s, so the call holds a handle. The hint is set either way:
    // shown if the permission is missing, hidden if it is granted.
    callLater(3.0f, [self] {
        if (GameObject* o = self.get()) showChild0(*o, !permissionGranted());
    });
}

void CanvasCorrect::onActivate() {
    if (CanvasScaler* s = scalerScreen.get()) s->referenceResolution = {1280.0f, 720.0f};
}

void CanvasCorrect::onDeactivate() {
    if (CanvasScaler* s = scalerScreen.get()) matchScreenResolution(*s);
}

void CanvasCorrect::onFrame() {
    if (!OneCall) return;
    if (permissionGranted()) {
        // Cleared before the reload so that later frames do not ask for it again. The reloaded
        // scene's Gallery opens the picker from its onStart.
        OneCall = false;
        engine().loadScene(engine().sceneName());
        if (GameObject* window = PermissionsWindowControl::WindowIfNoPermissions.get().get()) window->setActive(false);
    } else if (Gallery* gallery = GetGallery.get()) {
        // The picker asks for the permission itself.
        gallery->PickImage(Gallery::kLargestPictureSide);
    }
}

CC_REGISTER_COMPONENT(PermissionsCheck) {
    t.field("waitSeconds", &PermissionsCheck::waitSeconds, FieldRange::above(0));
    t.op("Restart", &PermissionsCheck::Restart);
}
CC_REGISTER_COMPONENT(PermissionsWindowControl) {}
CC_REGISTER_COMPONENT(CheckApplicationFocus) {}
CC_REGISTER_COMPONENT(CanvasCorrect) {
    t.field("scalerScreen", &CanvasCorrect::scalerScreen);
    t.field("GetGallery", &CanvasCorrect::GetGallery);
}

}  // namespace cc
