#pragma once
// The stage label of a level: "stage - " and the scene name without its last
// IntLength characters (photo levels end in "_Photo").
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class Text;

class StageInfo : public Behaviour {
public:
    Handle<Text> GetText;
    std::string SceneName;
    std::string LevelName;
    int IntLength = 6;

    void onCreate() override;
    void onStart() override;
};

}  // namespace cc
