/*
 * Builds the value part of an option's help: nothing for a flag, otherwise the type name and any
 * default in brackets.
 */
#include "app/help_format.h"

namespace cc {

std::string OneLineHelp::make_option_opts(const CLI::Option* opt) const {
    if (opt->get_type_size() == 0) return {};
    std::string out = " " + opt->get_type_name();
    if (!opt->get_default_str().empty()) out += " [" + opt->get_default_str() + "]";
    return out;
}

}  // namespace cc
