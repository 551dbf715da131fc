#pragma once

#include <string>

namespace cc {

class GameObject;

// Finds an object below `from` by a relative path of child names or "#n" child indices
// ("Panel/#2/Title"); "" is `from` itself. Inactive objects are found too, so data can
// switch them on. Null when a step names nothing.
GameObject* findRelativeObject(GameObject& from, const std::string& path);

}  // namespace cc
