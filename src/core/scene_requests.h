#pragma once
// Scene loads asked for by menus and buttons. A request the game cannot serve
// (no such scene, no next scene) is logged and the player stays where they
// are; a load that can happen runs at the end of the frame.
#include <string>

namespace cc {

class Engine;

// `who` names the asker in the log line. Returns whether a load was requested.
bool requestSceneByName(Engine& engine, const std::string& name, const std::string& who);
bool requestSceneByIndex(Engine& engine, int buildIndex, const std::string& who);

}  // namespace cc
