#pragma once
// What the scene loader knows while it reads one file: the file name, the
// JSON path being read (for error lines), the object the fields belong to,
// and the references to resolve once the whole tree exists.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_error.h"

namespace cc {

class GameObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    std::string jsonPath() const;
    [[noreturn]] void fail(const std::string& problem) const;

    // Extends the JSON path for the lifetime of the guard.
    class PathGuard {
    public:
        PathGuard(LoadContext& c, std::string key) : c_(c), uncaught_(std::uncaught_exceptions()) {
            c_.path_.push_back(std::move(key));
        }
        ~PathGuard() {
            // A foreign exception (the JSON library's, a setter's) carries no
            // path; remember where it left, so its report can name the spot.
            if (std::uncaught_exceptions() > uncaught_ && c_.thrownAt_.empty()) c_.thrownAt_ = c_.jsonPath();
            c_.path_.pop_back();
        }
        PathGuard(const PathGuard&) = delete;

    private:
        LoadContext& c_;
        int uncaught_;
    };
    PathGuard at(const std::string& key) { return PathGuard(*this, key); }
    PathGuard at(size_t index) { return PathGuard(*this, std::to_string(index)); }

    // The object whose fields are being read; relative paths start here.
    GameObject* currentObject() const { return current_; }
    void setCurrentObject(GameObject* o) { current_ = o; }

    // Scope of absolute paths: a template file's "/" is its root object; a
    // scene file's "/" is the list of root objects (first segment names one).
    void setScopeRoot(GameObject* root) { scopeRoot_ = root; }
    void setScopeRoots(const std::vector<GameObject*>* roots) { scopeRoots_ = roots; }

    // Queues a reference: `apply` gets the object the path names once the tree
    // is complete; a path that names nothing stops the load.
    void resolveLater(const std::string& objectPath, std::function<void(GameObject&, LoadContext&)> apply);
    // Queues a rule that needs the whole tree (world poses, resolved
    // references): it runs after the references, and a non-empty answer stops
    // the load at the JSON path where it was queued.
    void checkLater(std::function<std::string()> check);
    // Runs the queued references, then the checks; called by the loader at
    // the end of a file.
    void resolveAll();

    GameObject* resolvePath(GameObject* from, const std::string& path) const;

    // Runs `read`; any exception other than a SceneError leaves as one that
    // names this file and the JSON path being read when it was thrown.
    template <class F>
    auto reporting(F&& read) -> decltype(read()) {
        try {
            return read();
        } catch (const SceneError&) {
            throw;
        } catch (const std::exception& e) {
            throw SceneError(file_ + ": " + (thrownAt_.empty() ? jsonPath() : thrownAt_) + ": " + e.what());
        }
    }

private:
    struct Pending {
        std::string path;
        std::vector<std::string> jsonPath;
        GameObject* from;
        std::function<void(GameObject&, LoadContext&)> apply;
    };
    std::string file_;
    std::vector<std::string> path_;
    std::string thrownAt_;
    GameObject* current_ = nullptr;
    GameObject* scopeRoot_ = nullptr;
    const std::vector<GameObject*>* scopeRoots_ = nullptr;
    std::vector<Pending> pending_;
    struct PendingCheck {
        std::vector<std::string> jsonPath;
        std::function<std::string()> check;
    };
    std::vector<PendingCheck> checks_;
};

}  // namespace cc
