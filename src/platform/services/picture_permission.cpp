/*
 * Decides whether the Pictures folder may be looked at, from a grant held for this run or an
 * answer kept in the preference store. A request raises a flag only while there is neither, and
 * the answer lowers it and is stored.
 */
#include "platform/services/picture_permission.h"

#include <stdexcept>

#include <spdlog/spdlog.h>

#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

namespace {
PicturePermission* current = nullptr;
}

bool PicturePermission::answered() const {
    PrefsStore* store = currentPrefs();
    // A stored refusal counts as an answer too, so the key's presence is tested and not its value.
    return store && store->hasKey(kAnswerKey);
}

void PicturePermission::request() {
    if (granted() || answered()) return;
    if (!asking_) spdlog::info("Permission: asking the player whether the game may look in the Pictures folder");
    asking_ = true;
}

bool PicturePermission::granted() const {
    if (grantedForRun_) return true;
    PrefsStore* store = currentPrefs();
    // With no store, or no stored answer, this reads as not granted.
    return store && store->getInt(kAnswerKey, 0) == 1;
}

void PicturePermission::answer(bool allow) {
    asking_ = false;
    if (PrefsStore* store = currentPrefs()) store->setInt(kAnswerKey, allow ? 1 : 0);
    spdlog::info("Permission: the Pictures folder is {}", allow ? "allowed" : "refused");
}

PicturePermission& picturePermission() {
    if (!current) throw std::logic_error("Permission: no picture permission service installed");
    return *current;
}

PicturePermission* currentPicturePermission() { return current; }

void setCurrentPicturePermission(PicturePermission* service) { current = service; }

}  // namespace cc
