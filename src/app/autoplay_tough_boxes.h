#pragma once
// What the autoplayer knows of boxes that a ball of any colour wears down:
// protected boxes, and rope boxes while their rope still holds them (a
// falling one breaks where it lands without help).
#include <vector>

#include "app/autoplay_candidates.h"

namespace cc {

// A candidate source: every such box of the scene, for a ball of the stream or a special ball.
void toughBoxes(const CandidateView& view, std::vector<Candidate>& out);

}  // namespace cc
