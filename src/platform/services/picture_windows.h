#pragma once
// The windows of the picture services, drawn over whatever scene asked: the first-use question
// of the permission and the gallery of the Pictures folder. The services' pump opens them from
// their templates (picture_permission_window, picture_gallery) while they are wanted and closes
// them after.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cc {

class GameObject;
class Text;
class Texture;

// On the first-use window and on any hint window that offers to allow the Pictures folder after
// all: its buttons bind Allow and Refuse.
class PicturePermissionAnswer : public Behaviour {
public:
    void Allow();
    void Refuse();
};

// The gallery: the title, a line for messages, a grid of thumbnails (newest first, one decoded
// per frame so no frame stalls on a large folder) and a cancel button bound to Cancel.
class PictureGalleryWindow : public Behaviour {
public:
    Handle<GameObject> titleText;
    Handle<GameObject> messageText;
    Handle<GameObject> grid;
    int columns = 4;
    int rows = 3;
    float thumbSize = 170.0f;
    float spacing = 14.0f;

    void onStart() override;
    void onFrame() override;
    void Cancel();

    // What the window lists (tests read it).
    const std::vector<std::string>& files() const { return files_; }

private:
    void addThumbnail(size_t index);
    std::string folderLine() const;

    std::vector<std::string> files_;
    size_t total_ = 0;
    size_t next_ = 0;
    std::vector<std::shared_ptr<Texture>> thumbnails_;
};

}  // namespace cc
