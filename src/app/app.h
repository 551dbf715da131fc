#pragma once
#include "app/app_options.h"

namespace cc {

// Runs the game as the options say; returns the process exit code.
int runApp(const AppOptions& options);

}  // namespace cc
