#pragma once
// What makes a level unfit to ship, seen in the level as it stands once its
// start hooks have run: a level that cannot end (no box to clear, no balls to
// clear them with), a box that nothing the player has can destroy (a stone
// box out of every bomb's blast with no laser, special balls or bonus bomb on
// offer; a box beyond the cannon's reach, or knocked a little further off),
// boxes to knock down without one goal or without the photo holder its win
// stops, and pickups that pay more than the level's own balls. A bonus bird, which
// pays on every hit, is measured in play instead.
#include <string>
#include <vector>

namespace cc {

class Engine;

// Why the running level is unfit, one reason a line; empty when it is fit.
std::vector<std::string> levelProblems(Engine& engine);

}  // namespace cc
