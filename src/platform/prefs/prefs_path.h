#pragma once

#include <string>

namespace cc {

// Where the store lives: "<dataDir>/prefs.sqlite" when the app was given a data folder, else
// the per-user folder SDL picks for the game. PrefsStore::open creates the folder if missing.
std::string defaultPrefsPath(const std::string& dataDir = std::string());

} // namespace cc
