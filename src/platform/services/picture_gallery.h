#pragma once
// The gallery picker: the desktop's form of a phone's native gallery. A pick opens an in-game
// window over the game with thumbnails of the player's Pictures folder, newest first; the player
// taps one, or cancels. A picture dropped on the game's window, or named on the command line,
// is a pick too. Results come back through the caller's callback after the frame (pump), never
// from inside the call that made them, so callers capture weak handles.
#include <functional>
#include <optional>
#include <string>

namespace cc {

class PictureGallery {
public:
    // The template of the gallery window.
    static constexpr const char* kWindowTemplate = "picture_gallery";
    using PickDone = std::function<void(const std::optional<std::string>& path)>;
    enum class PermissionResult { Granted, Denied };

    // Opens the gallery window; answers at once whether the game may look in the Pictures folder
    // (asking the player when they have not said), and later gives `done` the chosen file, or
    // none when the player cancels. Without the permission no window opens.
    PermissionResult pick(std::string title, int maxSize, PickDone done);
    bool isOpen() const { return open_; }
    const std::string& title() const { return title_; }
    int maxSize() const { return maxSize_; }

    // From the window: a thumbnail tapped, or cancel.
    void choose(const std::string& path);
    void cancel();
    // A file dropped on the game's window: the open pick's answer, else the last caller's.
    void drop(const std::string& path);
    // The file the next pick answers with at once, without a window (tests and autoplay).
    void setScriptedPick(std::string path) { scripted_ = std::move(path); }

    // A short line shown in the window (a picture that could not be read), until the next answer.
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::string& message() const { return message_; }

    // The folder the window lists: the Pictures folder unless set.
    const std::string& folder();
    void setFolder(std::string folder) { folder_ = std::move(folder); }

    // After each frame: hands a due answer to its caller.
    void pump();
    // The caller's scene went: an open pick closes unanswered and drops stay unclaimed.
    void forgetCaller();

private:
    void answer(std::optional<std::string> path);

    bool open_ = false;
    std::string title_;
    int maxSize_ = 0;
    PickDone done_;
    std::optional<std::optional<std::string>> due_;
    std::optional<std::string> scripted_;
    std::string message_;
    std::optional<std::string> folder_;
};

// The service behaviours use; the app (or a test) owns and installs it. pictureGallery() without
// one throws std::logic_error; currentPictureGallery() reads as null.
PictureGallery& pictureGallery();
PictureGallery* currentPictureGallery();
void setCurrentPictureGallery(PictureGallery* service);

}  // namespace cc
