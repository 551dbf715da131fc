#pragma once

// The benchmark world, as plain numbers, so that raw Bullet and the engine build exactly the same scene.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

namespace cc::bench {

constexpr float kBenchStep = 0.02f;
constexpr float kBallRadius = 0.25f;
constexpr float kBoxSize = 1.0f;
constexpr float kDebrisSize = 0.2f;
constexpr glm::vec3 kFloorSize{200.0f, 1.0f, 200.0f};
constexpr glm::vec3 kCannon{0.0f, 2.0f, -20.0f};

// A row of eight muzzles, so that a ball placed at one never lands inside the ball shot from it a step before.
inline glm::vec3 muzzleOf(std::size_t ball) {
    return kCannon + glm::vec3(static_cast<float>(ball % 8) - 3.5f, 0.0f, 0.0f);
}

struct BenchLayout {
    std::vector<glm::vec3> boxes;
    std::vector<glm::vec3> debris;
    std::vector<glm::vec3> ballAims;  // each ball's launch impulse (mass 1)
};

// `bodies` splits like the reference world: 120 balls, 400 boxes, 1,500 debris pieces out of 2,020.
inline BenchLayout makeBenchLayout(int bodies, std::uint32_t seed = 1234) {
    BenchLayout layout;
    const int balls = bodies * 120 / 2020;
    const int boxes = bodies * 400 / 2020;
    const int debris = bodies - balls - boxes;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Stacks of ten, in rows in front of the cannon.
    for (int i = 0; i < boxes; ++i) {
        const int stack = i / 10;
        const int level = i % 10;
        layout.boxes.emplace_back(static_cast<float>(stack % 8) * 3.0f - 10.5f, 0.5f + static_cast<float>(level),
                                  static_cast<float>(stack / 8) * 3.0f);
    }
    // Debris rains onto heaps beside the stacks, as ruins do when boxes burst.
    for (int i = 0; i < debris; ++i) {
        const float heap = static_cast<float>(i % 6) * 6.0f - 15.0f;
        layout.debris.emplace_back(heap + 2.0f * unit(random), 1.0f + 6.0f * (unit(random) + 1.0f),
                                   -6.0f + 2.0f * unit(random));
    }
    for (int i = 0; i < balls; ++i) {
        const glm::vec3 aim = glm::normalize(glm::vec3(0.5f * unit(random), 0.15f + 0.1f * unit(random), 1.0f));
        layout.ballAims.push_back(aim * 20.0f);
    }
    return layout;
}

}  // namespace cc::bench
