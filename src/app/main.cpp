/*
 * Parses the command line; a code from the parser ends the process before any run or replay
 * starts.
 */
#include "app/app.h"
#include "app/replay_play.h"

int main(int argc, char** argv) {
    cc::AppOptions options;
    if (auto code = cc::parseAppOptions(argc, argv, options)) return *code;
    if (!options.replay.empty()) return cc::runReplay(options);
    return cc::runApp(options);
}
