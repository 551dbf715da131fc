#pragma once
// The capture scene's picker: opens the gallery at start and puts the picked picture on a new
// photo quad that then grows to fill the frame.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class CropScreenShot;
class Texture;

class Gallery : public Behaviour {
public:
    // The orthographic size the photo camera starts each framing with.
    static constexpr float kStartOrthographicSize = 558.9186f;
    static constexpr int kLargestPictureSide = 2048;

    Handle<GameObject> QuadParent;
    Handle<GameObject> pos;
    Handle<CropScreenShot> GetCropScreenShot;
    Handle<GameObject> quad;
    std::shared_ptr<Texture> texture;
    Handle<GameObject> rectCamera;
    glm::vec3 startPosCam{0.0f};

    void onStart() override;
    void PickImage(int maxSize);
    // Bound to the button that opens the gallery again.
    void PickAgain() { PickImage(kLargestPictureSide); }

private:
    void picked(const std::optional<std::string>& path, int maxSize);
    void makeQuad();
};

}  // namespace cc
