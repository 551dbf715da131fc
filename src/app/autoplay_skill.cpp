#include "app/autoplay_skill.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace cc {

namespace {
// The same target's aim jumping this far (to the other arc, say) is a new aim, not the target moving.
constexpr float kNewAimDegrees = 8.0f;
// The slowest and quickest a reaction takes, as a share of the usual one.
constexpr double kReactionLow = 0.7, kReactionHigh = 1.4;

bool partOf(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

// On the screen and not hidden: the first thing on the line of sight to its
// centre is itself. The player's own cannon and the balls in the air hide nothing.
bool seen(Engine& engine, const Camera& camera, GameObject& o, const GameObject* shooter) {
    const glm::vec3 at = o.transform().position();
    const glm::vec3 screen = camera.worldToScreenPoint(at);
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f ||
        screen.x > static_cast<float>(camera.pixelWidth()) || screen.y > static_cast<float>(camera.pixelHeight()))
        return false;
    PhysicsSystem* physics = engine.system<PhysicsSystem>();
    if (!physics) return true;
    const uint32_t mask = ~engine.scenes().project().layerMask({"balls", "Ruins"});
    glm::vec3 eye = camera.gameObject().transform().position();
    for (int looks = 0; looks < 4; ++looks) {
        const glm::vec3 towards = at - eye;
        const float distance = glm::length(towards);
        if (distance < 1e-3f) return true;
        const auto hit = physics->rayCast(eye, towards / distance, distance, mask, true);
        // Nothing met on the way (a target without a solid collider, such as a pickup) is seen too.
        if (!hit) return true;
        const GameObject* first = &hit->collider->gameObject();
        if (!shooter || !partOf(first, *shooter)) return partOf(first, o);
        eye = hit->point + towards / distance * 0.05f;
    }
    return true;
}
}  // namespace

std::optional<AutoplaySkill> autoplaySkillFromName(const std::string& name) {
    if (name == "perfect") return AutoplaySkill::Perfect;
    if (name == "human") return AutoplaySkill::Human;
    return std::nullopt;
}

HumanHand::HumanHand(uint64_t seed) : random_(seed) {}

void HumanHand::startNewAim(const AimAngles& want, const void* target, double now, int fired, int progress) {
    target_ = target;
    // A hand lands near where it meant to, now and then further off; never wildly.
    off_.turn = std::clamp(unit_(random_), -2.0f, 2.0f) * kTurnNoiseDegrees;
    off_.tilt = std::clamp(unit_(random_), -2.0f, 2.0f) * kTiltNoiseDegrees;
    std::uniform_real_distribution<double> pace(kReactionLow, kReactionHigh);
    readyAt_ = now + kReactionSeconds * pace(random_);
    firedAtAim_ = fired;
    progressAtAim_ = progress;
}

std::optional<AimAngles> HumanHand::aimFor(const AimAngles& want, const void* target, double now, int fired,
                                           int progress) {
    const bool newAim = !planned_ || target != target_ ||
                        std::fabs(wrapNear(want.turn, planned_->turn) - planned_->turn) > kNewAimDegrees ||
                        std::fabs(want.tilt - planned_->tilt) > kNewAimDegrees;
    planned_ = want;
    if (progress != progressAtAim_) {
        progressAtAim_ = progress;
        firedAtAim_ = fired;
    }
    // The stream keeps missing: the player sees where it goes and tries again.
    if (newAim || fired - firedAtAim_ >= kBallsBeforeCorrecting) startNewAim(want, target, now, fired, progress);
    if (now < readyAt_) return std::nullopt;
    return AimAngles{want.turn + off_.turn, want.tilt + off_.tilt};
}

float HumanHand::dragPixels(float dpi, float seconds) { return kFingerInchesPerSecond * dpi * seconds; }

void keepSeenFromCamera(Engine& engine, std::vector<Candidate>& candidates, const GameObject* shooter,
                        bool rememberIfNoneSeen) {
    RenderSystem* render = engine.system<RenderSystem>();
    const Camera* camera = render ? render->mainCamera() : nullptr;
    if (!camera) return;
    std::vector<Candidate> shown;
    for (const Candidate& c : candidates)
        if (c.object && seen(engine, *camera, *c.object, shooter)) shown.push_back(c);
    if (!shown.empty() || !rememberIfNoneSeen) candidates = std::move(shown);
}

}  // namespace cc
