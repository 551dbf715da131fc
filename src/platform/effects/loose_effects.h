#pragma once
// Effects that belong to no object and outlive what made them: sparks where a ball glances
// off a box, the dots a flying ball leaves behind, a number rising where a box broke in a
// chain. They run on scaled time with random numbers of their own, so they never touch the
// game's state or its draws; the renderer draws all their sparks in one go.
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace cc {

class LooseEffects {
public:
    struct Spark {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float gravity = 0.0f;
        float age = 0.0f;
        float lifetime = 0.3f;
        float startSize = 0.1f;
        float size = 0.1f;
        glm::vec4 startColor{1.0f};
        glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
        glm::vec4 color{1.0f};
    };
    struct PopText {
        glm::vec3 origin{0.0f};
        std::string text;
        glm::vec4 color{1.0f};
        float age = 0.0f;
        static constexpr float kLifetime = 0.9f;
        static constexpr float kRise = 0.9f;  // world units over its life
        // Where it is and how big and opaque it shows now.
        glm::vec3 position() const;
        float scale() const;
        float alpha() const;
    };
    // Far beyond what a screenful of balls and bursts needs; the oldest go first past it.
    static constexpr std::size_t kMaxSparks = 6000;

    // A burst of hot sparks thrown off a surface whose outward normal is `normal`.
    void burst(glm::vec3 at, glm::vec3 normal, int count);
    // One dot of a trail, left in place to shrink and fade.
    void trailDot(glm::vec3 at, glm::vec4 colour, float size, float lifetime);
    void pop(glm::vec3 at, std::string text, glm::vec4 colour);

    void simulate(float seconds);
    void clear();

    const std::vector<Spark>& sparks() const { return sparks_; }
    const std::vector<PopText>& pops() const { return pops_; }

private:
    void add(const Spark& s);
    float random(float lo, float hi);

    std::vector<Spark> sparks_;
    std::vector<PopText> pops_;
    std::minstd_rand rng_{20240917u};
};

}  // namespace cc
