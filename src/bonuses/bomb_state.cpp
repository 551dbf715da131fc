/*
 * Registers the two bomb state components, with no fields or operations bound.
 */
#include "bonuses/bomb_state.h"

#include "platform/core/registry.h"

namespace cc {

CC_REGISTER_COMPONENT(bomb) {}
CC_REGISTER_COMPONENT(BombPhotoLevel) {}

}  // namespace cc
