/*
 * Toggles the question window with the back key and carries out its answers: Quit passes the
 * request to the engine, Stay hides the window.
 */
#include "core/exit_window.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace cc {

// Looks the window up on each call; null is a possible result, so callers test it.
GameObject* ExitWindow::question() const {
    GameObject* window = gameObject().child(0);
    if (!window) spdlog::warn("Menu: exit window \"{}\" has no question window at child 0", gameObject().name());
    return window;
}

void ExitWindow::onFrame() {
    if (!input().backPressed()) return;
    if (GameObject* window = question()) window->setActive(!window->activeSelf());
}

void ExitWindow::Quit() { engine().requestQuit(); }

void ExitWindow::Stay() {
    if (GameObject* window = question()) window->setActive(false);
}

}  // namespace cc

using cc::ExitWindow;
CC_REGISTER_COMPONENT(ExitWindow) {
    t.op("Quit", &ExitWindow::Quit);
    t.op("Stay", &ExitWindow::Stay);
}
