/*
 * Builds a test scene of stacked boxes on a floor, with three shiny balls in front and a camera
 * placed to suit the number of stacks. Materials and meshes are made on the given server first,
 * because the draw items refer to them by id.
 */
#include "platform/render/sample_arena.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_math.h"

namespace cc {

namespace {

// The index below wraps at 6, which must match the length of this table.
const glm::vec4 kBoxColours[] = {
    {0.92f, 0.22f, 0.24f, 1.0f}, {0.25f, 0.80f, 0.35f, 1.0f}, {0.24f, 0.48f, 0.95f, 1.0f},
    {0.98f, 0.78f, 0.22f, 1.0f}, {0.70f, 0.36f, 0.90f, 1.0f}, {0.20f, 0.80f, 0.85f, 1.0f},
};

}  // namespace

SampleArena makeSampleArena(RenderServer& server, int boxes, int materials, float aspect) {
    SampleArena arena;
    // At least one material is needed, as the box loop takes a remainder by this count.
    materials = std::max(1, materials);
    for (int m = 0; m < materials; ++m) {
        const MaterialId id = server.createMaterial(ShaderKind::Lit, "Box" + std::to_string(m));
        server.setMaterialColor(id, kBoxColours[m % 6]);
        arena.boxMaterials.push_back(id);
    }
    arena.floorMaterial = server.createMaterial(ShaderKind::Floor, "Floor");
    server.setMaterialColor(arena.floorMaterial, {0.80f, 0.82f, 0.86f, 1.0f});
    server.setMaterialFloat(arena.floorMaterial, "_GridStrength", 0.10f);
    server.setMaterialFloat(arena.floorMaterial, "_Glossiness", 0.1f);
    server.setMaterialFloat(arena.floorMaterial, "_Specular", 0.1f);
    arena.ballMaterial = server.createMaterial(ShaderKind::Lit, "Ball");
    server.setMaterialColor(arena.ballMaterial, {0.95f, 0.25f, 0.3f, 1.0f});
    server.setMaterialFloat(arena.ballMaterial, "_Glossiness", 0.9f);
    server.setMaterialFloat(arena.ballMaterial, "_Specular", 0.9f);

    const MeshId cube = server.primitiveMesh("cube");
    const MeshId plane = server.primitiveMesh("plane");
    const MeshId sphere = server.primitiveMesh("sphere");

    DrawItem floor;
    floor.mesh = plane;
    floor.material = arena.floorMaterial;
    floor.model = glm::scale(glm::mat4(1.0f), glm::vec3(6.0f, 1.0f, 6.0f));
    floor.castShadows = false;
    arena.items.push_back(floor);

    // Stacks on a grid, each stack up to 8 high, colours interleaved like a level.
    const int stacks = (boxes + 7) / 8;
    // Makes the grid wider than deep. 100 boxes give 13 stacks, and the root of 20.8 rounds up to
    // 5 columns. The minimum of 1 keeps the divisions valid with no boxes.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(stacks * 1.6f))));
    for (int i = 0; i < boxes; ++i) {
        const int stack = i / 8, level = i % 8;
        const int cx = stack % columns, cz = stack / columns;
        DrawItem box;
        box.mesh = cube;
        // With 6 materials neighbours in a stack differ, as 7 leaves remainder 1; with 7 a whole
        // stack shares one.
        box.material = arena.boxMaterials[static_cast<size_t>((i * 7 + stack) % materials)];
        // Columns are centred on x = 0, so 5 columns run from -2.6 to 2.6. Rows go towards
        // negative z, away from the camera.
        const glm::vec3 at((cx - (columns - 1) * 0.5f) * 1.3f, 0.5f + level * 1.0f, -cz * 1.3f);
        box.model = glm::translate(glm::mat4(1.0f), at);
        arena.items.push_back(box);
    }
    for (int b = 0; b < 3; ++b) {
        DrawItem ball;
        ball.mesh = sphere;
        ball.material = arena.ballMaterial;
        // The scale applies before the move, so the position is not shrunk.
        ball.model =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-2.0f + b * 2.0f, 0.35f, 5.0f)), glm::vec3(0.7f));
        arena.items.push_back(ball);
    }

    // 13 stacks in 5 columns count as 3 rows, 3.9 deep, so the camera aims at z = -1.56 from z =
    // 17.
    const float depth = (stacks / columns + 1) * 1.3f;
    arena.view.worldToCamera = glm::lookAt(glm::vec3(0.0f, 7.0f, 14.0f + columns * 0.6f),
                                           glm::vec3(0.0f, 2.5f, -depth * 0.4f), glm::vec3(0, 1, 0));
    arena.view.projection = makePerspective(60.0f, aspect, 0.3f, 200.0f);
    return arena;
}

}  // namespace cc
