#pragma once
// The stored picture in the scenes that show it (the photo levels): the player's crop, or the
// default picture of the device's language, on the photo boxes' shared material and the HUD's
// raw image; and the one-time question whether to change it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class MeshRenderer;
class RawImage;
class Texture;

inline constexpr const char* kUserPhotoTextureKey = "User_PhotoTexture";

class ScreenshotPreview : public Behaviour {
public:
    std::vector<std::string> files;
    int whichScreenShotIsShown = 0;
    Handle<RawImage> BoxesCountRawImage;
    // Set in the scene by the file name of a picture drawn at build time.
    std::shared_ptr<Texture> DefaultTexture;
    std::shared_ptr<Texture> DefaultTextureRus;
    Handle<MeshRenderer> GetMesh;
    Handle<GameObject> meshGameObj;

    void onCreate() override;
    void onStart() override;
    void NextPicture();
    void DeleteImage();

    void setDefaultTexture(const std::string& file);
    void setDefaultTextureRus(const std::string& file);
    // What the boxes show now.
    std::shared_ptr<Texture> shown() const { return shown_; }

private:
    void listPictures();
    void showFile(const std::string& path);
    void showDefault();
    void show(std::shared_ptr<Texture> texture);

    std::shared_ptr<Texture> shown_;
};

}  // namespace cc
