#pragma once

#include <stdexcept>
#include <string>

namespace cc {

// Bad animation data; the message names the file, the JSON path and the problem.
class AnimDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cc
