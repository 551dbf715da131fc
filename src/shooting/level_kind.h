#pragma once
// Which kind of level is running, told by the name of its box root. Every
// place whose rules differ between the kinds asks here, and nowhere else.
#include <string>

namespace cc {

enum class LevelKind { Standard, Photo, Other };

// The kind a box root of this name makes: "allBoxes" standard, "allBoxes_PhotoLevel" photo.
LevelKind levelKindOfBoxRoot(const std::string& rootName);

// The kind of the level whose box census last started (`BoxesCount.NameBoxes`).
LevelKind runningLevelKind();

inline bool photoLevelRunning() { return runningLevelKind() == LevelKind::Photo; }

struct BallPoolKind;
// The ball pool of the running level's kind (the standard one outside photo levels).
const BallPoolKind& runningBallPool();

}  // namespace cc
