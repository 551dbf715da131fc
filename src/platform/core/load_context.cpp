/*
 * Tracks the position in the file being read and postpones work that needs the finished object
 * tree. References and checks are queued with a copy of the JSON path of that moment, and
 * resolveAll() runs them at the end, references first. Putting the saved path back into path_ lets
 * a late failure name the spot where its entry was queued.
 */
#include "platform/core/load_context.h"

#include "platform/core/game_object.h"

namespace cc {

std::string LoadContext::jsonPath() const {
    if (path_.empty()) return "/";
    std::string p;
    for (auto& k : path_) p += "/" + k;
    return p;
}

void LoadContext::fail(const std::string& problem) const { throw SceneError(file_ + ": " + jsonPath() + ": " + problem); }

void LoadContext::resolveLater(const std::string& objectPath, std::function<void(GameObject&, LoadContext&)> apply) {
    pending_.push_back(Pending{objectPath, path_, current_, std::move(apply)});
}

void LoadContext::resolveAll() {
    // Resolving may queue more (a reference inside a resolved binding).
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, not referenced: apply may call resolveLater(), whose push can reallocate
        // pending_.
        Pending p = pending_[i];
        std::vector<std::string> saved = path_;
        path_ = p.jsonPath;
        GameObject* o = resolvePath(p.from, p.path);
        if (!o) fail("reference \"" + p.path + "\" names no object");
        p.apply(*o, *this);
        path_ = saved;
    }
    pending_.clear();
    std::vector<PendingCheck> checks = std::move(checks_);
    checks_.clear();
    for (auto& c : checks) {
        std::string problem = c.check();
        if (problem.empty()) continue;
        path_ = c.jsonPath;
        fail(problem);
    }
}

void LoadContext::checkLater(std::function<std::string()> check) {
    checks_.push_back(PendingCheck{path_, std::move(check)});
}

namespace {
GameObject* step(GameObject* o, const std::string& seg) {
    if (seg.empty() || seg == ".") return o;
    if (seg == "..") return o->parent();
    return o->childBySegment(seg);
}
}  // namespace

// Empty segments are kept and step() stays put on them, so "a//b" ends at the same object as
// "a/b". An empty path yields `from` itself; "/" yields scopeRoot_ if set, but null when the scope
// is a list of roots.
GameObject* LoadContext::resolvePath(GameObject* from, const std::string& path) const {
    std::vector<std::string> segs;
    size_t start = 0;
    bool absolute = !path.empty() && path[0] == '/';
    if (absolute) start = 1;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        segs.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    GameObject* o = nullptr;
    size_t i = 0;
    if (absolute) {
        if (scopeRoot_) {
            o = scopeRoot_;
        } else if (scopeRoots_) {
            if (segs.empty() || segs[0].empty()) return nullptr;
            const std::string& first = segs[0];
            if (first[0] == '#') {
                const long idx = childIndexOfSegment(first);
                o = idx >= 0 && static_cast<size_t>(idx) < scopeRoots_->size() ? (*scopeRoots_)[static_cast<size_t>(idx)]
                                                                                : nullptr;
            } else {
                // The first root with a matching name wins; no match leaves o null, which skips
                // the walk below.
                for (GameObject* r : *scopeRoots_)
                    if (r->name() == first) {
                        o = r;
                        break;
                    }
            }
            // The first segment has already picked the root, so the walk starts at the second.
            i = 1;
        }
    } else {
        o = from;
    }
    for (; o && i < segs.size(); ++i) o = step(o, segs[i]);
    return o;
}

}  // namespace cc
