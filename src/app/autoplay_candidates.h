#pragma once
// What the autoplayer may shoot at. Each level feature that puts something
// worth a ball in the arena has a candidate source: a function that looks at
// the coming shot and adds its targets, each with how much it is worth next
// to a plain box. The planner scores them all the same way and takes the best
// one it can reach. The sources in play are listed in autoplay.cpp.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace cc {

class Engine;
class GameObject;

// The tags of the coloured boxes, one a colour of the stream.
constexpr const char* kColourTags[] = {"redBoxes", "greenBoxes", "blueBoxes"};
// The photo levels' boxes, which any photo ball destroys.
constexpr const char* kPhotoBoxTag = "photoBoxes";
// The boxes a knock-down level wants pushed into its goal.
constexpr const char* kKnockDownTag = "KnockDownBox";
// Every box a ball can destroy, of either level kind.
constexpr const char* kBoxTags[] = {"redBoxes", "greenBoxes", "blueBoxes", kPhotoBoxTag};

// The shot that is coming: what it destroys and how fast it flies.
struct Shot {
    static constexpr int kSpecial = 100;    // a special ball: any box
    static constexpr int kOneColour = 101;  // the one-colour ball: the biggest colour
    int mode = -1;                  // the stream's colour index, or one of the kinds above; below 0: none
    const char* boxTag = nullptr;   // the boxes it destroys; none: boxes of every colour
    float speed = 20.0f;
    // A ball of the stream, which a pickup or a bomb is worth as much as a box.
    bool ofTheStream() const { return mode >= 0 && mode < kSpecial; }
};

struct Candidate {
    Candidate() = default;
    explicit Candidate(GameObject* o, float worth = 0.0f, bool clearOnly = false, bool lowOnly = false)
        : object(o), bias(worth), onlyIfClear(clearOnly), lowArcOnly(lowOnly) {}

    GameObject* object = nullptr;
    // Added to the score, in metres of distance: below zero beats a plain box at the same range.
    float bias = 0.0f;
    // Worth a ball only on a flight that meets it first (a pickup behind a box is no pickup).
    bool onlyIfClear = false;
    bool lowArcOnly = false;
    // Where it will be `seconds` from now, for a target with a motion of its
    // own; none: where a path or its own velocity takes it.
    std::function<glm::vec3(GameObject& object, float seconds)> whereAfter;
    // Whether it is still worth aiming at; none: while it is in the scene.
    // Both are called only while the object lives.
    std::function<bool(GameObject& object)> stillWorth;
};

// What a source sees of the level.
struct CandidateView {
    Engine& engine;
    const Shot& shot;
    // Balls are running short for the boxes left: targets that pay balls count more.
    bool ballsLow = false;
};

using CandidateSource = void (*)(const CandidateView& view, std::vector<Candidate>& out);

// Boxes of the coming shot's colour (every colour for a special ball).
void boxesOfTheShot(const CandidateView& view, std::vector<Candidate>& out);
// A standing bomb or pushing explosive with a crowd of boxes around it.
void explosivesWorthABall(const CandidateView& view, std::vector<Candidate>& out);
// Special-ball and fast-fire pickups in the air.
void bonusPickups(const CandidateView& view, std::vector<Candidate>& out);
// "ball+" pickups and bonus targets that pay balls: when balls run low, or when no box is in a clear shot.
void ballPayers(const CandidateView& view, std::vector<Candidate>& out);

// Boxes of a knock-down level still to be pushed into the goal.
void boxesToKnockDown(const CandidateView& view, std::vector<Candidate>& out);
// Boxes of any colour within `reach` of a point.
int boxesWithin(Engine& engine, const glm::vec3& at, float reach);
// Whether an explosive can still be set off by a ball, and whether one is burning.
bool explosiveReady(GameObject& o);
bool explosiveLit(GameObject& o);

}  // namespace cc
