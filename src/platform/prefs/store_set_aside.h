#pragma once

#include <string>

namespace cc {

// Renames an unreadable store file (and its -wal/-shm companions) to
// "<path>.corrupt-<UTC time>[-n]" so that a fresh store can start while the old bytes stay on
// disk for whoever wants to look at them. Returns the new name of the main file, or "" with
// `error` set when the file could not be moved (then nothing was touched). A companion that
// could not be moved is reported in `error` beside a non-empty result.
std::string setAsideStoreFile(const std::string& path, std::string& error);

} // namespace cc
