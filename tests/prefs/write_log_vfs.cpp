/*
 * Wraps SQLite's default VFS to log file changes, and rebuilds from that log what a power cut
 * could leave. Constructing the object makes its VFS the default, so a later sqlite3_open without
 * a VFS name reaches xOpen, which pairs the real file with a LoggedFile. Writes, truncations,
 * syncs and deletes run on the real file first and are logged only if they succeed. The handlers
 * find the log through one global pointer, so connections must be closed before the object goes.
 */
#include "prefs/write_log_vfs.h"

#include <algorithm>
#include <cstring>

namespace cc::test {

namespace {

WriteLogVfs* current = nullptr;

// SQLite allocates this as raw bytes and runs no constructor, hence the plain pointer to the name.
// `base` must come first for the casts between the two pointer types; the real VFS's own file
// object lies straight after the struct.
struct LoggedFile {
    sqlite3_file base;
    std::string* name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

LoggedFile* logged(sqlite3_file* f) { return reinterpret_cast<LoggedFile*>(f); }

FileOp op(FileOp::Kind kind, LoggedFile* f) {
    FileOp o{kind, *f->name};
    o.thread = std::this_thread::get_id();
    o.at = std::chrono::steady_clock::now();
    return o;
}

int xClose(sqlite3_file* f) {
    const int rc = logged(f)->real()->pMethods ? logged(f)->real()->pMethods->xClose(logged(f)->real()) : SQLITE_OK;
    delete logged(f)->name;
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return logged(f)->real()->pMethods->xRead(logged(f)->real(), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    FileOp w = op(FileOp::Write, logged(f));
    w.offset = o;
    w.bytes.assign(static_cast<const char*>(b), static_cast<std::size_t>(n));
    const int rc = logged(f)->real()->pMethods->xWrite(logged(f)->real(), b, n, o);
    if (rc == SQLITE_OK) current->record(std::move(w));
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    FileOp t = op(FileOp::Truncate, logged(f));
    t.offset = size;
    const int rc = logged(f)->real()->pMethods->xTruncate(logged(f)->real(), size);
    if (rc == SQLITE_OK) current->record(std::move(t));
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    FileOp s = op(FileOp::Sync, logged(f));
    const int rc = logged(f)->real()->pMethods->xSync(logged(f)->real(), flags);
    // Measured before record, so waiting for the log's mutex does not count as time on the disk.
    s.took = std::chrono::steady_clock::now() - s.at;
    if (rc == SQLITE_OK) current->record(std::move(s));
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return logged(f)->real()->pMethods->xFileSize(logged(f)->real(), s); }
int xLock(sqlite3_file* f, int l) { return logged(f)->real()->pMethods->xLock(logged(f)->real(), l); }
int xUnlock(sqlite3_file* f, int l) { return logged(f)->real()->pMethods->xUnlock(logged(f)->real(), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return logged(f)->real()->pMethods->xCheckReservedLock(logged(f)->real(), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return logged(f)->real()->pMethods->xFileControl(logged(f)->real(), op, a); }
int xSectorSize(sqlite3_file* f) { return logged(f)->real()->pMethods->xSectorSize(logged(f)->real()); }
int xDeviceCharacteristics(sqlite3_file* f) { return logged(f)->real()->pMethods->xDeviceCharacteristics(logged(f)->real()); }
int xShmMap(sqlite3_file* f, int i, int sz, int e, void volatile** p) { return logged(f)->real()->pMethods->xShmMap(logged(f)->real(), i, sz, e, p); }
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return logged(f)->real()->pMethods->xShmLock(logged(f)->real(), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { logged(f)->real()->pMethods->xShmBarrier(logged(f)->real()); }
int xShmUnmap(sqlite3_file* f, int d) { return logged(f)->real()->pMethods->xShmUnmap(logged(f)->real(), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return logged(f)->real()->pMethods->xFetch(logged(f)->real(), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return logged(f)->real()->pMethods->xUnfetch(logged(f)->real(), o, p); }

// Filled by position, so the order must follow sqlite3_io_methods. Version 3 announces the
// shared-memory and fetch methods, which pass through without a log entry.
const sqlite3_io_methods kMethods = {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
                                     xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap,
                                     xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int rc = real->xDelete(real, name, syncDir);
    if (rc == SQLITE_OK) {
        FileOp d{FileOp::Delete, name};
        d.thread = std::this_thread::get_id();
        d.at = std::chrono::steady_clock::now();
        current->record(std::move(d));
    }
    return rc;
}

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    LoggedFile* file = logged(f);
    std::memset(file->real(), 0, static_cast<std::size_t>(real->szOsFile));
    // Stays null until the real open has succeeded: SQLite then does not call xClose after a
    // failed open, when `name` is not set yet.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file->name = new std::string(name ? name : "");
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

}  // namespace

WriteLogVfs::WriteLogVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "cc-write-log";
    // Room for both objects in one allocation: with a 16-byte LoggedFile the real file starts at
    // byte 16. Without the sum the real VFS would write past the end.
    vfs_.szOsFile = static_cast<int>(sizeof(LoggedFile)) + real_->szOsFile;
    // The other functions are inherited by the copy above; xOpen and xDelete fetch the real VFS
    // from here, to hand it its own pointer.
    vfs_.pAppData = real_;
    vfs_.xOpen = xOpen;
    vfs_.xDelete = xDelete;
    current = this;
    sqlite3_vfs_register(&vfs_, 1);
}

WriteLogVfs::~WriteLogVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    current = nullptr;
}

// Threads append after their real call has returned, so a slow sync lands behind a write that
// another thread finished meanwhile.
void WriteLogVfs::record(FileOp op) {
    std::lock_guard<std::mutex> lock(mutex_);
    ops_.push_back(std::move(op));
}

std::vector<FileOp> WriteLogVfs::ops() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ops_;
}

std::size_t WriteLogVfs::opCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ops_.size();
}

namespace {
// Applies the first `keep` bytes of a write; a truncation ignores `keep`. A gap before the offset
// fills with zeros: 512 bytes at 4096 on an empty file give 4608 bytes.
void applyOp(std::string& content, const FileOp& op, std::size_t keep) {
    if (op.kind == FileOp::Truncate) {
        content.resize(static_cast<std::size_t>(op.offset));
        return;
    }
    const std::size_t at = static_cast<std::size_t>(op.offset);
    if (content.size() < at + keep) content.resize(at + keep, '\0');
    content.replace(at, keep, op.bytes, 0, keep);
}
}  // namespace

// Each file starts out empty, so the log must reach back to its creation to give full contents.
// With write, sync, write on one file and `cut` 2, the first write is certain and the second is up
// to `random`.
std::map<std::string, std::string> diskAfterPowerCut(const std::vector<FileOp>& ops, std::size_t cut, std::mt19937& random) {
    std::map<std::string, std::size_t> lastSync;
    // A pass of its own, since an op's fate depends on a sync later in the log. Syncs count per
    // file: one file's sync settles nothing for another.
    for (std::size_t i = 0; i <= cut && i < ops.size(); ++i)
        if (ops[i].kind == FileOp::Sync) lastSync[ops[i].file] = i;
    std::map<std::string, std::string> disk;
    for (std::size_t i = 0; i <= cut && i < ops.size(); ++i) {
        const FileOp& op = ops[i];
        if (op.kind == FileOp::Sync) continue;
        if (op.kind == FileOp::Delete) {
            disk.erase(op.file);
            continue;
        }
        std::string& content = disk[op.file];
        auto synced = lastSync.find(op.file);
        if (synced != lastSync.end() && i < synced->second) {
            applyOp(content, op, op.bytes.size());
            continue;
        }
        // Still in the page cache when the power went.
        switch (random() % 3) {
        case 0: break;
        case 1: applyOp(content, op, op.bytes.size()); break;
        default:
            // A truncation is not torn. A 4096-byte write draws 0 to 8 blocks of 512 bytes; one
            // shorter than 512 bytes keeps none.
            if (op.kind == FileOp::Truncate) applyOp(content, op, 0);
            else applyOp(content, op, std::min(op.bytes.size(), 512 * (random() % (op.bytes.size() / 512 + 1))));
        }
    }
    return disk;
}

}  // namespace cc::test
