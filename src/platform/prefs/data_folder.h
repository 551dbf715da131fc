#pragma once
// The app's persistent data folder: where the store lives, and the files the game writes beside
// it (the player's cropped picture). The app sets it from the store's path; tests set their own.

#include <string>

namespace cc {

// The folder, without a trailing slash; "." when none was set.
const std::string& persistentDataFolder();
void setPersistentDataFolder(std::string folder);

}  // namespace cc
