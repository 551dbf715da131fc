/*
 * Serves reads from an in-memory map and passes each change on to a StoreWriter as a StoreChanges
 * batch. open() picks a writable, read-only or memory-only store from what StoreFile reports; only
 * the writable one gets a writer, so elsewhere changes stop at the map. A setter first compares
 * with the map, then arranges for an unreadable row to be kept aside, then submits. When the file
 * could not be read at open, reads and changes first ask the writer for its late contents and
 * merge them into the map.
 */
#include "platform/prefs/prefs_store.h"

#include "platform/prefs/store_file.h"
#include "platform/prefs/store_set_aside.h"
#include "platform/prefs/store_writer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace cc {

namespace {

// Bitwise for floats so that a write of -0.0 over 0.0 (or of a NaN) still reaches the file.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    // The kinds must match first, as std::get<float>(b) below throws when b holds another type.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// The value as a number of type T: held as one, or held as text that is one.
template <class T>
std::optional<T> numberIn(const PrefValue& value, std::optional<T> (*fromText)(std::string_view)) {
    if (const T* number = std::get_if<T>(&value)) return *number;
    if (const std::string* text = std::get_if<std::string>(&value)) return fromText(*text);
    // An int and a float are not converted into each other: with T = int, a held 2.0f ends here,
    // while the text "4" gives 4.
    return std::nullopt;
}

void createParentDirectory(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    // Only logged, since the open that follows decides which kind of store results.
    if (ec) spdlog::error("Prefs: cannot create folder '{}': {}", parent.string(), ec.message());
}

} // namespace

PrefsStore::PrefsStore(std::string path, Access access) : path_(std::move(path)), access_(access) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, int busyTimeoutMs) {
    createParentDirectory(path);
    StoreFile::OpenResult opened = StoreFile::open(path, busyTimeoutMs);
    std::string setAside;

    // Only a file judged damaged or foreign is moved; a locked or forbidden one comes back as
    // Unavailable and stays in place.
    if (opened.status == StoreFile::Status::NotAStore) {
        std::string error;
        setAside = setAsideStoreFile(path, error);
        if (setAside.empty()) {
            spdlog::error("Prefs: '{}' is not a readable store ({}) and cannot be moved aside: {}", path,
                          opened.reason, error);
        } else {
            // An error, so that it reaches standard error as well as the log.
            spdlog::error("Prefs: '{}' is not a readable store ({}); moved it to '{}' and started a fresh store",
                         path, opened.reason, setAside);
            // An error can come along with a new path; the fresh store is opened all the same.
            if (!error.empty()) spdlog::warn("Prefs: {}", error);
            opened = StoreFile::open(path, busyTimeoutMs);
        }
    }

    std::unique_ptr<PrefsStore> store;
    if (opened.status == StoreFile::Status::Ok) {
        if (opened.file->journalMode() != "wal")
            spdlog::warn("Prefs: '{}' runs without a write-ahead log (journal mode '{}')", path,
                         opened.file->journalMode());
        store.reset(new PrefsStore(path, Access::Writable));
        // The map is filled before the file is moved into the writer, which owns it from then on.
        store->load(*opened.file);
        store->writer_ = std::make_unique<StoreWriter>(std::move(opened.file), path, busyTimeoutMs);
    } else {
        // Stays unopened for a damaged file that could not be moved aside, which therefore ends as
        // Unreadable below.
        StoreFile::OpenResult reading;
        if (opened.status == StoreFile::Status::Unavailable)
            reading = StoreFile::open(path, busyTimeoutMs, StoreFile::Access::ReadOnly);
        std::error_code ec;
        // A failed lookup does not prove absence; only a certain absence means there is no earlier
        // progress to wait for.
        const bool noFileYet = !std::filesystem::exists(path, ec) && !ec;
        if (opened.transient) {
            // A full disk or another program's lock may pass: show what the file holds, and save
            // the changes once it opens. A file that could not even be read yet (a lock taken
            // for good by another program) is read once it opens, before anything is written.
            const bool readLater = reading.status != StoreFile::Status::Ok && !noFileYet;
            spdlog::error("Prefs: cannot open '{}' {}yet ({}); changes are kept in memory and saved as soon as it "
                          "opens",
                          path, readLater ? "" : "for writing ", opened.reason);
            store.reset(new PrefsStore(path, Access::Writable));
            if (reading.file) store->load(*reading.file);
            // Must agree with the writer's last argument: the store waits for a late load only
            // when the writer is told to make one.
            store->awaitingLoad_ = readLater;
            store->writer_ = std::make_unique<StoreWriter>(nullptr, path, busyTimeoutMs, readLater);
        } else if (reading.status == StoreFile::Status::Ok) {
            // Progress the player made must still show, even where it cannot grow.
            spdlog::warn("Prefs: '{}' can be read but not written ({}); changes made in this run will not be kept",
                         path, opened.reason);
            store.reset(new PrefsStore(path, Access::ReadOnly));
            store->load(*reading.file);
        } else {
            spdlog::error("Prefs: cannot open '{}' ({}); settings are kept in memory for this run only", path,
                          opened.reason);
            store.reset(new PrefsStore(path, Access::Unreadable));
        }
    }
    // A transient failure leaves openProblem_ empty, because that store is Writable and still
    // expects to save.
    if (!store->isPersistent()) store->openProblem_ = opened.reason;
    store->setAsidePath_ = setAside;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::string(), Access::Memory));
}

void PrefsStore::load(StoreFile& file) {
    std::vector<StoreFile::UnreadableRow> unreadable;
    std::string readError;
    std::vector<PrefEntry> entries = file.loadAll(unreadable, readError);
    if (!readError.empty()) spdlog::warn("Prefs: reading '{}' stopped early: {}", path_, readError);
    // Rows read before an early stop are still taken.
    take(std::move(entries), unreadable);
}

void PrefsStore::take(std::vector<PrefEntry> entries, const std::vector<StoreFile::UnreadableRow>& unreadable) {
    for (PrefEntry& entry : entries) mirror_[std::move(entry.key)] = std::move(entry.value);
    for (const StoreFile::UnreadableRow& row : unreadable) {
        // On a late load the map may hold this run's value for the key; it goes too, as the file's
        // row wins even when unreadable.
        mirror_.erase(row.key);
        unreadableKeys_.insert(row.key);
        spdlog::warn("Prefs: {} in '{}'; it reads as missing, and is kept under another key when the game "
                     "writes this one",
                     row.problem, path_);
    }
}

void PrefsStore::takeLateLoad() const {
    if (!awaitingLoad_ || !writer_) return;
    std::optional<StoreWriter::LateLoad> load = writer_->takeLateLoad();
    // Not read yet: the map goes on serving this run's values, and the next read or change asks
    // again.
    if (!load) return;
    // Reads are const, yet one of them may be the call that finds the file loaded and has to fill
    // the map.
    auto* self = const_cast<PrefsStore*>(this);
    self->awaitingLoad_ = false;
    // An erase of this run clears what the file held. Otherwise the file's values are the
    // player's and win over what this run gave the blank profile; keys the file lacks keep
    // this run's values.
    if (!erasedBeforeLoad_) self->take(std::move(load->entries), load->unreadable);
    spdlog::info("Prefs: '{}' could be opened at last; the progress it holds is shown now", path_);
}

std::string PrefsStore::asideKeyFor(const std::string& key) const {
    std::string aside = key + ".unreadable";
    // With "k.unreadable" taken, "k.unreadable-2" is tried next. A free key matters because
    // StoreFile::copyRow ignores one that already has a row, and the foreign value would then be
    // lost.
    for (int n = 2; mirror_.count(aside) || unreadableKeys_.count(aside); ++n) aside = key + ".unreadable-" + std::to_string(n);
    return aside;
}

void PrefsStore::keepUnreadableAside(const std::string& key, StoreChanges& change) {
    // The erase doubles as the test: the first change to an unreadable key goes on to make the
    // copy, and later ones return here.
    if (!unreadableKeys_.erase(key)) return;
    const std::string aside = asideKeyFor(key);
    // The copy is just as unreadable under its new key, so a later write to that key has to move
    // it aside in turn.
    unreadableKeys_.insert(aside);
    change.keepAside[key] = aside;
    spdlog::warn("Prefs: key '{}' held a value the store cannot read; it is kept as '{}' in '{}' before the key is "
                 "written",
                 key, aside, path_);
}



bool PrefsStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

const PrefValue* PrefsStore::find(const std::string& key) const {
    takeLateLoad();
    auto it = mirror_.find(key);
    // The pointer aims into the map and dies when the key is erased, so callers use it at once.
    return it == mirror_.end() ? nullptr : &it->second;
}

void PrefsStore::warnWrongType(const std::string& key, const PrefValue& held, PrefType wanted) const {
    // insert() reports true only for a key not yet noted; a delete or a change of type clears the
    // note, and the warning can come again.
    if (warnedReads_.insert(key).second)
        spdlog::warn("Prefs: key '{}' holds a {} ({}) but was read as {}; the default is returned", key,
                     prefTypeName(prefTypeOf(held)), describePrefValue(held), prefTypeName(wanted));
}

int PrefsStore::getInt(const std::string& key, int fallback) const {
    const PrefValue* value = find(key);
    if (!value) return fallback;
    if (std::optional<int> number = numberIn<int>(*value, intFromText)) return *number;
    warnWrongType(key, *value, PrefType::Int);
    return fallback;
}

float PrefsStore::getFloat(const std::string& key, float fallback) const {
    const PrefValue* value = find(key);
    if (!value) return fallback;
    if (std::optional<float> number = numberIn<float>(*value, floatFromText)) return *number;
    warnWrongType(key, *value, PrefType::Float);
    return fallback;
}

std::string PrefsStore::getString(const std::string& key, const std::string& fallback) const {
    const PrefValue* value = find(key);
    if (!value) return fallback;
    // Numbers are not turned into text: a held int 4 gives the fallback here, although getInt
    // reads the text "4" as 4.
    if (const std::string* text = std::get_if<std::string>(value)) return *text;
    warnWrongType(key, *value, PrefType::String);
    return fallback;
}

void PrefsStore::setInt(const std::string& key, int value) { setValue(key, PrefValue(value)); }
void PrefsStore::setFloat(const std::string& key, float value) { setValue(key, PrefValue(value)); }
void PrefsStore::setString(const std::string& key, const std::string& value) { setValue(key, PrefValue(value)); }

void PrefsStore::send(StoreChanges changes) {
    if (writer_) writer_->submit(std::move(changes));
}

bool PrefsStore::takeValue(const std::string& key, const PrefValue& value) {
    // Late values must come in before the new one is stored, or they would overwrite it on a later
    // call.
    takeLateLoad();
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        const PrefValue& old = it->second;
        if (old.index() != value.index()) {
            spdlog::warn("Prefs: key '{}' changes from {} {} to {} {}", key, prefTypeName(prefTypeOf(old)),
                         describePrefValue(old), prefTypeName(prefTypeOf(value)), describePrefValue(value));
            warnedReads_.erase(key);
        } else if (sameValue(old, value)) {
            return false; // timers rewrite the same value often; the file holds it or will
        }
    }
    // An unreadable key is absent from the map, so its first write gets past the comparison above
    // and reaches keepUnreadableAside.
    mirror_[key] = value;
    return true;
}

void PrefsStore::setValue(const std::string& key, PrefValue value) {
    if (!takeValue(key, value)) return;
    StoreChanges change;
    // The copy and the write travel in one change, and StoreFile::apply makes the copies first, so
    // the foreign value is not overwritten before it is kept.
    keepUnreadableAside(key, change);
    change.keys[key] = std::move(value);
    send(std::move(change));
}

void PrefsStore::setInts(const std::vector<std::pair<std::string, int>>& values) {
    // One batch is one transaction, wherever it ends up being written.
    StoreChanges change;
    for (const auto& [key, value] : values) {
        // Values already held are left out: with a = 1 held, setting a = 1 and b = 2 sends b
        // alone. A key listed twice ends at its later value in both map and batch.
        if (!takeValue(key, PrefValue(value))) continue;
        keepUnreadableAside(key, change);
        change.keys[key] = PrefValue(value);
    }
    if (!change.empty()) send(std::move(change));
}

void PrefsStore::deleteKey(const std::string& key) {
    // Also sent when the copy lacks the key: a row that could not be read goes too, once kept aside.
    takeLateLoad();
    mirror_.erase(key);
    warnedReads_.erase(key);
    StoreChanges change;
    keepUnreadableAside(key, change);
    // An entry without a value deletes the row, whereas a key with no entry is left untouched.
    change.keys[key] = std::nullopt;
    send(std::move(change));
}

void PrefsStore::deleteAll() {
    takeLateLoad();
    // Still waiting after the call above means the file's values have yet to arrive; the flag
    // makes takeLateLoad drop them when they do.
    if (awaitingLoad_) erasedBeforeLoad_ = true;
    // The erase removes unreadable rows as well, so none is left to keep aside.
    unreadableKeys_.clear();
    mirror_.clear();
    warnedReads_.clear();
    StoreChanges change;
    change.eraseAll = true;
    send(std::move(change));
}

void PrefsStore::flush() {
    if (writer_) writer_->flush();
}

bool PrefsStore::waitUntilSaved(std::chrono::milliseconds limit) {
    // Without a writer nothing is pending, so the answer is true even though the changes live in
    // memory only.
    return !writer_ || writer_->waitUntilSaved(limit);
}

std::vector<PrefEntry> PrefsStore::allEntries() const {
    takeLateLoad();
    std::vector<PrefEntry> entries;
    entries.reserve(mirror_.size());
    for (const auto& [key, value] : mirror_) entries.push_back({key, value});
    // The map has no order of its own, so the sort is what makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

} // namespace cc
