/*
 * Merges waiting changes so that the newest wins per key, and splits them by call again when they
 * must be written apart. Stamp a change before merging it: keys without a group all count as group
 * 0.
 */
#include "platform/prefs/store_changes.h"

#include <algorithm>

namespace cc {

void StoreChanges::stampGroup(std::uint64_t group) {
    if (eraseAll) eraseAllGroup = group;
    for (const auto& entry : keys) groups[entry.first] = group;
    for (const auto& entry : keepAside) groups[entry.first] = group;
}

void StoreChanges::mergeNewer(StoreChanges&& newer) {
    if (newer.eraseAll) {
        // Nothing older survives an erase, not even a row kept aside.
        keys.clear();
        keepAside.clear();
        groups.clear();
        eraseAll = true;
        eraseAllGroup = newer.eraseAllGroup;
    }
    for (auto& [key, value] : newer.keys) keys[key] = std::move(value);
    // emplace keeps the older aside key, since only the first copy catches the foreign value; a
    // later one would copy what was written over it.
    for (auto& [key, aside] : newer.keepAside) keepAside.emplace(key, std::move(aside));
    for (const auto& [key, group] : newer.groups) groups[key] = group;
}

std::vector<StoreChanges> StoreChanges::splitByGroup() const {
    std::map<std::uint64_t, StoreChanges> byGroup;
    auto groupOf = [&](const std::string& key) {
        auto it = groups.find(key);
        return it == groups.end() ? 0 : it->second;
    };
    if (eraseAll) {
        StoreChanges& part = byGroup[eraseAllGroup];
        part.eraseAll = true;
        part.eraseAllGroup = eraseAllGroup;
    }
    for (const auto& [key, value] : keys) {
        StoreChanges& part = byGroup[groupOf(key)];
        part.keys[key] = value;
        part.groups[key] = groupOf(key);
    }
    for (const auto& [key, aside] : keepAside) {
        StoreChanges& part = byGroup[groupOf(key)];
        part.keepAside[key] = aside;
        part.groups[key] = groupOf(key);
    }
    std::vector<StoreChanges> parts;
    // The map runs by ascending number, so groups 7 and 3 come out as 3, 7, and later calls land
    // on top as long as numbers rise.
    for (auto& [group, part] : byGroup) parts.push_back(std::move(part));
    return parts;
}

} // namespace cc
