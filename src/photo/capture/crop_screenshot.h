#pragma once
// Takes the framed part of the screen as the player's picture: "CameraScreenshot.png" (RGB, the
// reference rectangle's size) in the persistent data folder, written beside and renamed over any
// earlier one so a kill never leaves half a picture.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/render/picture.h"

namespace cc {

class Camera;
class CanvasScaler;
class RectTransform;

inline constexpr const char* kCropFileName = "CameraScreenshot.png";

// The crop's size: the reference rectangle's, rounded to whole pixels.
glm::ivec2 cropSize(const RectTransform& rect);
// The full path of the crop file in the persistent data folder.
std::string cropFilePath();

class CropScreenShot : public Behaviour {
public:
    Handle<RectTransform> rectObjEtalonScreen;
    Handle<CanvasScaler> scalerScreen;
    // Headless runs draw nothing to read: the crop is then made from the photo quad itself.
    Handle<Camera> photoCamera;
    Handle<GameObject> QuadParent;
    // Shows that the picture was kept (or why not); optional.
    Handle<GameObject> savedText;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void PressScreen();
    void CanvasResolutionCorrect();
    void RestartCorutOrientation();

    // How many crops this scene wrote (tests and autoplay wait on it).
    int written() const { return written_; }

private:
    Routine Orientation();
    Routine TakeScreenShot();
    void save(const Picture& pixels, glm::ivec2 size);
    Picture cropWithoutScreen(glm::ivec2 corner, glm::ivec2 size) const;
    void say(const std::string& line);

    int written_ = 0;
};

}  // namespace cc
