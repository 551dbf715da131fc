#pragma once
#include "app/app_options.h"

namespace cc {

struct Replay;

// Runs the game as the options say, or plays `replay` back headless; returns
// the process exit code.
int runApp(const AppOptions& options, const Replay* replay = nullptr);

}  // namespace cc
