/*
 * Publishes the fields of three components to the registry under text names, and keeps the render
 * system informed of which lights and settings are active. Light and RenderSettings follow the
 * same path: activation adds the component, deactivation or detaching removes it, and registered_
 * remembers which of the two happened last.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/render_system.h"

namespace cc {

CC_REGISTER_COMPONENT(Light) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
    // The member is private, so this goes through the setter. It changes the flag alone: a
    // disabled light stays registered.
    t.property("enabled", &Light::setEnabled);
}

CC_REGISTER_COMPONENT(RenderSettings) {
    t.field("ambientSky", &RenderSettings::ambientSky);
    t.field("ambientGround", &RenderSettings::ambientGround);
    t.field("fogDensity", &RenderSettings::fogDensity);
    t.field("skyTop", &RenderSettings::skyTop);
    t.field("skyHorizon", &RenderSettings::skyHorizon);
    t.field("skyBottom", &RenderSettings::skyBottom);
    t.field("look", &RenderSettings::look);
    t.field("cloudCover", &RenderSettings::cloudCover);
    t.field("cloudColor", &RenderSettings::cloudColor);
    t.field("hillColor", &RenderSettings::hillColor);
    t.field("hillHeight", &RenderSettings::hillHeight);
}

CC_REGISTER_COMPONENT(Skybox) {
    t.field("top", &Skybox::top);
    t.field("horizon", &Skybox::horizon);
    t.field("bottom", &Skybox::bottom);
    t.field("enabled", &Skybox::enabled);
}

void Light::onActiveChanged(bool active) {
    RenderSystem* s = engine().system<RenderSystem>();
    // A repeated call with the same state stops here, so a light is not added twice or removed
    // twice.
    if (!s || active == registered_) return;
    if (active)
        s->addLight(*this);
    else
        s->removeLight(*this);
    registered_ = active;
}

void Light::onDetach() {
    // The render system was handed this very object, so it has to let go before the component goes
    // away. After an earlier deactivation this does nothing.
    onActiveChanged(false);
}

void RenderSettings::onActiveChanged(bool active) {
    RenderSystem* s = engine().system<RenderSystem>();
    if (!s || active == registered_) return;
    if (active)
        s->addSettings(*this);
    else
        s->removeSettings(*this);
    registered_ = active;
}

void RenderSettings::onDetach() {
    onActiveChanged(false);
}

}  // namespace cc
