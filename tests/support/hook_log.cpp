/*
 * Holds the single hook list that all loggers append to, and registers the logger's two fields for
 * scene data.
 */
#include "support/hook_log.h"

#include "platform/core/registry.h"

namespace cc::test {
std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}
}  // namespace cc::test

using cc::test::HookLogger;
CC_REGISTER_COMPONENT(HookLogger) {
    t.field("label", &HookLogger::label);
    t.field("logFrames", &HookLogger::logFrames);
}
