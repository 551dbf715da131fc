#include "core/prefs_control.h"

#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

namespace {
constexpr const char* kCoinsKey = "CointsPrefs";
// Marks that the one-time grant was paid, so old installs get it once too.
constexpr const char* kGrantPaidKey = "CointsPrefs+";
}  // namespace

void PrefsControl::onStart() {
    PrefsStore& store = prefs();
    if (!store.hasKey(kCoinsKey)) store.setInt(kCoinsKey, kFirstCoins);
    if (!store.hasKey(kGrantPaidKey)) {
        store.setInt(kGrantPaidKey, 0);
        store.setInt(kCoinsKey, store.getInt(kCoinsKey) + kStartingGrant);
    }
}

}  // namespace cc

using cc::PrefsControl;
CC_REGISTER_COMPONENT(PrefsControl) {}
