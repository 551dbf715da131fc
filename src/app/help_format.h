#pragma once
#include <CLI/CLI.hpp>

namespace cc {

// --help with one line per option: the option, its value's kind, what it
// does. CLI11's own layout adds "Excludes: ..." after the value and pushes
// the description onto a second line, which packagers' tools and man-page
// readers take for two options.
class OneLineHelp : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* opt) const override;
};

}  // namespace cc
