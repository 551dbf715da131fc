#pragma once

#include <filesystem>
#include <string>

namespace cc {

// The per-user folder of the store and the log, made if missing: "$XDG_DATA_HOME/chromacannon/",
// else "$HOME/.local/share/chromacannon/". The folder earlier versions used
// (".../ChromaCannon/ChromaCannon/") is moved there first while the new one holds nothing.
// Empty when there is neither variable to put it under.
std::string userDataDir();

// Moves the folder `from` to `to` when `to` holds nothing yet (missing or empty), then removes
// `from`'s parent if that is left empty; true when it moved. Nothing is lost on failure.
bool moveOldDataDir(const std::filesystem::path& from, const std::filesystem::path& to);

// Where the store lives: "<dataDir>/prefs.sqlite" when the app was given a data folder, else in
// the per-user folder, else (no home) in the current folder. PrefsStore::open creates the folder
// if missing.
std::string defaultPrefsPath(const std::string& dataDir = std::string());

} // namespace cc
