/*
 * Counts ball hits and shows the number left on a 3D text. onStart finds the text and onContact
 * lowers the count, which goes on even when there is no text.
 */
#include "features/bird_bonus.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/registry.h"
#include "platform/effects/text_mesh.h"

namespace cc {

void BirdBonus::onStart() {
    GameObject* holder = gameObject().child(kTextChild);
    tr = Handle<GameObject>(holder);
    GetTextMesh = Handle<TextMesh>(holder ? holder->getComponent<TextMesh>() : nullptr);
    if (!GetTextMesh) spdlog::warn("Birds: \"{}\" has no 3D text on child {}", gameObject().name(), kTextChild);
}

void BirdBonus::onContact(const Contact& contact) {
    if (!contact.object || !contact.object->compareTag("ball")) return;
    --_BirdCountDamage;
    if (TextMesh* text = GetTextMesh.get()) text->setText(kLeftText + std::to_string(_BirdCountDamage));
    // Clamped after the text is written: a hit at 1 shows 0 and the count returns to 1, so the
    // next hit shows 0 again, not -1.
    _BirdCountDamage = std::clamp(_BirdCountDamage, 1, kHits);
}

}  // namespace cc

using cc::BirdBonus;
CC_REGISTER_COMPONENT(BirdBonus) { t.field("_BirdCountDamage", &BirdBonus::_BirdCountDamage); }
