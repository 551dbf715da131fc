#pragma once

namespace cc {

class PrefsStore;

// The store behaviours use. The app (or a test) owns it and installs it here; prefs() without
// one is a fault of the caller and throws std::logic_error rather than quietly dropping writes.
PrefsStore& prefs();
PrefsStore* currentPrefs();
void setCurrentPrefs(PrefsStore* store);

} // namespace cc
