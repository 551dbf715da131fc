#pragma once
// A scene text in two languages: Russian when the device speaks Russian,
// English otherwise, chosen once at start.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class Text;

class LanguageControl : public Behaviour {
public:
    std::string nameButtonEnglish;
    std::string nameButtonRussian;
    Handle<Text> textTranslate;

    void onStart() override;
};

}  // namespace cc
