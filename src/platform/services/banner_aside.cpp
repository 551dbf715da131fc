/*
 * Registers BannerAside with the component registry; the registration body is empty.
 */
#include "platform/services/banner_aside.h"

#include "platform/core/registry.h"

namespace cc {

CC_REGISTER_COMPONENT(BannerAside) {}

}  // namespace cc
