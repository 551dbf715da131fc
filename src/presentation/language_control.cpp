/*
 * Picks one of two registered strings by the device's system language and puts it into the Text on
 * the same object.
 */
#include "presentation/language_control.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/ui/text.h"

namespace cc {

void LanguageControl::onStart() {
    textTranslate = gameObject().getComponent<Text>();
    DeviceInfo* d = currentDevice();
    // Without a device the text is English; the language name has to match "Russian" exactly.
    const bool russian = d && d->systemLanguage() == "Russian";
    if (Text* t = textTranslate.get()) t->setText(russian ? nameButtonRussian : nameButtonEnglish);
}

}  // namespace cc

using cc::LanguageControl;
CC_REGISTER_COMPONENT(LanguageControl) {
    t.field("nameButtonEnglish", &LanguageControl::nameButtonEnglish);
    t.field("nameButtonRussian", &LanguageControl::nameButtonRussian);
}
