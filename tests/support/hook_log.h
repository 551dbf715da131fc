#pragma once
// A behaviour that writes every hook it gets into one shared log, so tests
// can assert the exact order of hook calls.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace cc::test {

std::vector<std::string>& hookLog();

class HookLogger : public Behaviour {
public:
    std::string label;
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        if (logFrames) note("frame");
    }
    void onPhysicsStep() override {
        if (logFrames) note("physics");
    }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }
    void onDestroy() override { note("destroy"); }
    void onAppPause(bool p) override { note(p ? "pause" : "resume"); }
    bool logFrames = false;

private:
    void note(const char* hook) { hookLog().push_back(label + ":" + hook); }
};

}  // namespace cc::test
