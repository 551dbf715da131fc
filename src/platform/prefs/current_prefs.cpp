/*
 * Holds one plain pointer to the installed store; it must outlive its use here, and installing
 * null removes it.
 */
#include "platform/prefs/current_prefs.h"

#include <stdexcept>

namespace cc {

namespace {
PrefsStore* current = nullptr;
}

PrefsStore& prefs() {
    if (!current) throw std::logic_error("Prefs: no store installed; call setCurrentPrefs first");
    return *current;
}

PrefsStore* currentPrefs() { return current; }

void setCurrentPrefs(PrefsStore* store) { current = store; }

} // namespace cc
