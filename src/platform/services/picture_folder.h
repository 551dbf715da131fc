#pragma once
// Where the desktop keeps the player's pictures, and the pictures in it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

// The Pictures folder: what `xdg-user-dir PICTURES` names (run without a shell), else
// "$HOME/Pictures"; empty when neither is a folder.
std::string picturesFolder();

// The folder a line of `xdg-user-dir` output names, when it is one the gallery may list: an
// absolute path of one line, an existing folder, and not the home folder itself (which
// xdg-user-dir answers when no Pictures folder is set).
std::optional<std::string> folderFromXdgAnswer(std::string_view output, const std::string& home);

// The PNG and JPEG files directly in `folder` (by name, case ignored; regular files only),
// newest first; files of the same time by name.
std::vector<std::string> listPictureFiles(const std::string& folder);

}  // namespace cc
