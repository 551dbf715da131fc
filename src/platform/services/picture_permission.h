#pragma once
// Whether the game may look in the player's Pictures folder: the desktop's form of a phone's
// storage permission. The game asks (request) and asks whether it was granted (granted). The
// first request with no answer yet opens a window over the game that asks the player once; the
// answer is kept in the preference store, so the window never comes back by itself. A refusal is
// the not-granted path: the game's own hint windows then offer to allow it after all.
#include <string>

namespace cc {

class PicturePermission {
public:
    // The store key of the player's answer: 1 allowed, 0 refused; missing until answered.
    static constexpr const char* kAnswerKey = "Permission.PicturesFolder";
    // The template of the first-use window.
    static constexpr const char* kWindowTemplate = "picture_permission_window";

    // Opens the first-use window while the player has not answered; does nothing once they have.
    void request();
    bool granted() const;
    // True while the first-use window is wanted on screen.
    bool asking() const { return asking_; }
    // The player's answer, from the first-use window or a hint window's button.
    void answer(bool allow);
    // Allowed for this run only, nothing stored (a picture named on the command line).
    void grantForRun() { grantedForRun_ = true; }

private:
    bool answered() const;
    bool asking_ = false;
    bool grantedForRun_ = false;
};

// The service behaviours use; the app (or a test) owns and installs it. picturePermission()
// without one throws std::logic_error; currentPicturePermission() reads as null.
PicturePermission& picturePermission();
PicturePermission* currentPicturePermission();
void setCurrentPicturePermission(PicturePermission* service);

}  // namespace cc
