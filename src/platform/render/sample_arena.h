#pragma once
// A small arena of stacked boxes on a floor, built straight on the render server. Tests and
// benchmarks of the renderer use it; it needs no scene system.
#include <vector>

#include "platform/render/render_server.h"

namespace cc {

struct SampleArena {
    std::vector<DrawItem> items;
    std::vector<MaterialId> boxMaterials;
    MaterialId floorMaterial = 0;
    MaterialId ballMaterial = 0;
    DirectionalLight light;
    ViewSetup view;
};

// boxes: how many boxes, spread over `materials` colours, in stacks of up to 8.
SampleArena makeSampleArena(RenderServer& server, int boxes, int materials, float aspect);

}  // namespace cc
