#pragma once
// Loads the scene named in the scene data, from a button.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class LoadScene : public Behaviour {
public:
    std::string sceneName;
    void Load();
};

}  // namespace cc
