#pragma once
#include <stdexcept>
#include <string>

namespace cc {

// Bad scene, template or project data. The message is one line naming the
// file, the JSON path and the problem: "assets/scenes/3.json: /objects/2/layer: unknown layer \"bals\"".
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cc
