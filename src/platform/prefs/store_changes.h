#pragma once

#include "platform/prefs/pref_value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cc {

// Changes on their way to the file, newest value per key; applied as one transaction.
//
// Each key remembers the call it came with (its group): when the file refuses a row (a
// trigger, a constraint of a newer version), the changes are retried a group at a time, so
// the refused call holds back no other, and a call's keys (a purchase) still go all or none.
struct StoreChanges {
    bool eraseAll = false;                                  // first, before the keys
    std::map<std::string, std::optional<PrefValue>> keys; // none: delete the key
    // A row the store could not read is copied to its aside key before its key first changes,
    // so the foreign value stays readable in the file.
    std::map<std::string, std::string> keepAside;
    std::map<std::string, std::uint64_t> groups;
    std::uint64_t eraseAllGroup = 0;

    bool empty() const { return !eraseAll && keys.empty() && keepAside.empty(); }
    std::size_t size() const { return keys.size() + (eraseAll ? 1 : 0); }
    // Marks every change here as one call's.
    void stampGroup(std::uint64_t group);
    // Takes `newer` in as if it had been applied after these changes.
    void mergeNewer(StoreChanges&& newer);
    // One StoreChanges a group, in the order the groups were made.
    std::vector<StoreChanges> splitByGroup() const;
};

} // namespace cc
