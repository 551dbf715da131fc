#include "platform/prefs/prefs_store.h"

#include "platform/prefs/store_file.h"
#include "platform/prefs/store_set_aside.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace cc {

namespace {

// Bitwise for floats so that a write of -0.0 over 0.0 (or of a NaN) still reaches the file.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string describe(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return std::to_string(*f);
    return "\"" + std::get<std::string>(value) + "\"";
}

void createParentDirectory(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) spdlog::error("Prefs: cannot create folder '{}': {}", parent.string(), ec.message());
}

StoreFile::OpenResult openMemoryFile() {
    StoreFile::OpenResult result = StoreFile::open(":memory:");
    // SQLite without a file can only fail when out of memory; there is no store to fall back to.
    if (result.status != StoreFile::Status::Ok)
        throw std::runtime_error("Prefs: cannot create an in-memory store: " + result.reason);
    return result;
}

} // namespace

PrefsStore::PrefsStore(std::unique_ptr<StoreFile> file, std::string path, bool persistent)
    : file_(std::move(file)), path_(std::move(path)), persistent_(persistent) {}

PrefsStore::~PrefsStore() { retryUnsaved(); }

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, int busyTimeoutMs) {
    createParentDirectory(path);
    StoreFile::OpenResult opened = StoreFile::open(path, busyTimeoutMs);
    std::string setAside;

    if (opened.status == StoreFile::Status::NotAStore) {
        std::string error;
        setAside = setAsideStoreFile(path, error);
        if (setAside.empty()) {
            spdlog::error("Prefs: '{}' is not a readable store ({}) and cannot be moved aside: {}", path,
                          opened.reason, error);
        } else {
            spdlog::warn("Prefs: '{}' is not a readable store ({}); moved it to '{}' and started a fresh store",
                         path, opened.reason, setAside);
            if (!error.empty()) spdlog::warn("Prefs: {}", error);
            opened = StoreFile::open(path, busyTimeoutMs);
        }
    }

    std::unique_ptr<PrefsStore> store;
    if (opened.status == StoreFile::Status::Ok) {
        if (opened.file->journalMode() != "wal")
            spdlog::warn("Prefs: '{}' runs without a write-ahead log (journal mode '{}')", path,
                         opened.file->journalMode());
        store.reset(new PrefsStore(std::move(opened.file), path, true));
    } else {
        spdlog::error("Prefs: cannot open '{}' ({}); settings are kept in memory for this run only", path,
                      opened.reason);
        store.reset(new PrefsStore(std::move(openMemoryFile().file), path, false));
    }
    store->setAsidePath_ = setAside;
    store->loadEntries();
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(openMemoryFile().file), std::string(), false));
    return store;
}

void PrefsStore::loadEntries() {
    std::vector<std::string> problems;
    for (PrefEntry& entry : file_->loadAll(problems))
        mirror_[std::move(entry.key)] = Slot{std::move(entry.value), true};
    for (const std::string& problem : problems)
        spdlog::warn("Prefs: {} in '{}'; the row is left in the file and reads as missing", problem, path_);
}

bool PrefsStore::hasKey(const std::string& key) const { return mirror_.count(key) != 0; }

const PrefValue* PrefsStore::findTyped(const std::string& key, PrefType wanted) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return nullptr;
    PrefType held = prefTypeOf(it->second.value);
    if (held == wanted) return &it->second.value;
    if (warnedReads_.insert(key).second)
        spdlog::warn("Prefs: key '{}' holds a {} but was read as {}; the default is returned", key,
                     prefTypeName(held), prefTypeName(wanted));
    return nullptr;
}

int PrefsStore::getInt(const std::string& key, int fallback) const {
    const PrefValue* value = findTyped(key, PrefType::Int);
    return value ? std::get<int>(*value) : fallback;
}

float PrefsStore::getFloat(const std::string& key, float fallback) const {
    const PrefValue* value = findTyped(key, PrefType::Float);
    return value ? std::get<float>(*value) : fallback;
}

std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
    const PrefValue* value = findTyped(key, PrefType::String);
    return value ? std::get<std::string>(*value) : fallback;
}

void PrefsStore::setInt(const std::string& key, int value) { setValue(key, PrefValue(value)); }
void PrefsStore::setFloat(const std::string& key, float value) { setValue(key, PrefValue(value)); }
void PrefsStore::setString(const std::string& key, const std::string& value) { setValue(key, PrefValue(value)); }

void PrefsStore::setValue(const std::string& key, PrefValue value) {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        const PrefValue& old = it->second.value;
        if (old.index() != value.index()) {
            spdlog::warn("Prefs: key '{}' changes from {} {} to {} {}", key, prefTypeName(prefTypeOf(old)),
                         describe(old), prefTypeName(prefTypeOf(value)), describe(value));
            warnedReads_.erase(key);
        } else if (it->second.saved && sameValue(old, value)) {
            return; // timers rewrite the same value often; the file already holds it
        }
    }
    // The upsert replaces the row, which also settles an earlier delete that failed.
    bool saved = file_->write(key, value);
    if (saved) unsavedDeletes_.erase(key);
    else spdlog::error("Prefs: could not save key '{}': {}", key, file_->lastError());
    Slot& slot = mirror_[key];
    slot.value = std::move(value);
    slot.saved = saved;
}

void PrefsStore::setInts(const std::vector<std::pair<std::string, int>>& values) {
    std::vector<PrefEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) entries.push_back({key, PrefValue(value)});
    const bool saved = file_->writeAll(entries);
    if (!saved) spdlog::error("Prefs: could not save {} keys together: {}", entries.size(), file_->lastError());
    for (PrefEntry& entry : entries) {
        auto it = mirror_.find(entry.key);
        if (it != mirror_.end() && it->second.value.index() != entry.value.index()) {
            spdlog::warn("Prefs: key '{}' changes from {} {} to int {}", entry.key,
                         prefTypeName(prefTypeOf(it->second.value)), describe(it->second.value),
                         std::get<int>(entry.value));
            warnedReads_.erase(entry.key);
        }
        if (saved) unsavedDeletes_.erase(entry.key);
        mirror_[entry.key] = Slot{std::move(entry.value), saved};
    }
}

void PrefsStore::deleteKey(const std::string& key) {
    // Also run on the file when the copy lacks the key: a row that could not be read goes too.
    mirror_.erase(key);
    warnedReads_.erase(key);
    if (file_->erase(key)) {
        unsavedDeletes_.erase(key);
    } else {
        spdlog::error("Prefs: could not delete key '{}': {}", key, file_->lastError());
        unsavedDeletes_.insert(key);
    }
}

void PrefsStore::deleteAll() {
    mirror_.clear();
    warnedReads_.clear();
    unsavedDeletes_.clear();
    unsavedDeleteAll_ = !file_->eraseAll();
    if (unsavedDeleteAll_) spdlog::error("Prefs: could not delete all keys: {}", file_->lastError());
}

void PrefsStore::retryUnsaved() {
    if (unsavedDeleteAll_) {
        unsavedDeleteAll_ = !file_->eraseAll();
        if (unsavedDeleteAll_) {
            spdlog::error("Prefs: could not delete all keys: {}", file_->lastError());
            return; // writing the keys set since would only be undone by the next try
        }
        // The erase also took the keys written after the failed one; write them again.
        for (auto& [key, slot] : mirror_) slot.saved = false;
    }
    for (auto it = unsavedDeletes_.begin(); it != unsavedDeletes_.end();) {
        if (file_->erase(*it)) {
            it = unsavedDeletes_.erase(it);
        } else {
            spdlog::error("Prefs: could not delete key '{}': {}", *it, file_->lastError());
            ++it;
        }
    }
    for (auto& [key, slot] : mirror_) {
        if (slot.saved) continue;
        slot.saved = file_->write(key, slot.value);
        if (!slot.saved) spdlog::error("Prefs: could not save key '{}': {}", key, file_->lastError());
    }
}

void PrefsStore::flush() {
    retryUnsaved();
    if (!file_->checkpoint()) spdlog::warn("Prefs: flush of '{}' did not finish: {}", path_, file_->lastError());
}

std::vector<PrefEntry> PrefsStore::allEntries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(mirror_.size());
    for (const auto& [key, slot] : mirror_) entries.push_back({key, slot.value});
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

} // namespace cc
