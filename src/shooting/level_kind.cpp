#include "shooting/level_kind.h"

#include "shooting/boxes_count.h"

namespace cc {

LevelKind levelKindOfBoxRoot(const std::string& rootName) {
    if (rootName == BoxesCount::kStandardRoot) return LevelKind::Standard;
    if (rootName == BoxesCount::kPhotoRoot) return LevelKind::Photo;
    return LevelKind::Other;
}

LevelKind runningLevelKind() { return levelKindOfBoxRoot(BoxesCount::NameBoxes.get()); }

}  // namespace cc
