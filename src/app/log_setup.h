#pragma once
#include <string>

namespace cc {

// Developer log lines go to chromacannon.log in the data folder (or the
// per-user folder) and, with --verbose, to standard error; never to stdout,
// which carries the game's JSON lines. Errors always reach standard error.
// Runs append to the file; at 1 MB it moves to chromacannon.1.log, and the
// three files before it are kept. Warnings and errors reach the file at once, other lines
// within a second.
void setupLog(const std::string& dataDir, bool verbose);

}  // namespace cc
