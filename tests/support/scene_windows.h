/*
 * Lists windows by scene and name, each with a function that brings it up in a harness and returns
 * its root object. A test walks the list and passes each entry to openSceneWindow, which loads the
 * scene, runs two frames and then calls that function. Most entries open by taps, and some switch
 * the window on directly. The returned reference belongs to the scene loaded in that harness.
 */
#pragma once
// Every window of every scene a player meets, each with the way it opens (a press as a player's,
// or the scene's own opening), for tests that walk them all.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/services/house_ads.h"
#include "presentation/canvas_control.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc::test {

// The scene is either a name the engine can load or the word "level", which openSceneWindow
// replaces with a generated level.
struct SceneWindow {
    const char* scene;  // "level": the standard rig
    const char* what;
    // Opens the window in a loaded scene; returns its root.
    std::function<GameObject&(Harness&)> open;
};

inline const std::vector<SceneWindow>& sceneWindows() {
    auto child = [](Harness& h, const std::string& path, size_t i) -> GameObject& { return *h.obj(path).child(i); };
    // Switches a window on without a press. Harness::obj throws when it finds no active object, so
    // entries that use this reach the closed window through its parent or a class-wide field.
    auto shown = [](GameObject& o) -> GameObject& {
        o.setActive(true);
        return o;
    };
    const std::string c = "StandardLevel/Canvas";
    // Built at the first call and kept, so the returned reference stays good. The functions
    // outlive this call's locals, which is why they capture the path and the helpers by value; a
    // reference capture would dangle.
    static const std::vector<SceneWindow> windows = {
        {"MainMenu", "main menu", [](Harness& h) -> GameObject& { return h.obj("Canvas"); }},
        {"MainMenu", "settings",
         [](Harness& h) -> GameObject& {
             h.tap(std::string("Canvas/SettingsButton"));
             return h.obj("Canvas/Settings");
         }},
        {"MainMenu", "reset question",
         [](Harness& h) -> GameObject& {
             h.tap(std::string("Canvas/SettingsButton"));
             h.tap(std::string("Canvas/Settings/Panel/ResetButton"));
             return h.obj("Canvas/Settings/Panel/ConfirmReset");
         }},
        {"MainMenu", "quit question",
         [](Harness& h) -> GameObject& {
             h.pressBack();
             // Unlike tap, pressBack runs no frame itself, so one is needed for the game to act on
             // the press.
             h.step();
             return h.obj("Canvas/ExitHolder/ExitQuestion");
         }},
        {"StandartLevels", "level menu", [](Harness& h) -> GameObject& { return h.obj("Canvas"); }},
        {"StandartLevels", "market",
         [](Harness& h) -> GameObject& {
             h.tap(std::string("Canvas/MarketButton"));
             return h.obj("Canvas/BonusMarket/MarketWindow");
         }},
        {"StandartLevels", "present",
         [=](Harness& h) -> GameObject& { return shown(*h.obj("Canvas").findChild("PresentPanel")); }},
        {"level", "in play", [c](Harness& h) -> GameObject& { return h.obj(c); }},
        {"level", "pause menu",
         [c](Harness& h) -> GameObject& {
             h.tap(c + "/ButtonsPanel/InGameButtons/PauseButton");
             return h.obj(c + "/PauseMenu");
         }},
        {"level", "save question",
         [c](Harness& h) -> GameObject& {
             h.tap(c + "/ButtonsPanel/InGameButtons/PauseButton");
             // A setting is changed before Resume so that there is something to ask about saving.
             h.tap(c + "/PauseMenu/ToggleFPS");
             h.tap(c + "/PauseMenu/ResumeButton");
             return h.obj(c + "/PauseMenu/SaveChanges");
         }},
        {"level", "mirror question",
         [c](Harness& h) -> GameObject& {
             h.tap(c + "/ButtonsPanel/InGameButtons/PauseButton");
             h.tap(c + "/PauseMenu/ToggleMirror");
             return h.obj(c + "/PauseMenu/MirrorWarning");
         }},
        {"level", "market",
         [c](Harness& h) -> GameObject& {
             h.tap(c + "/ButtonsPanel/InGameButtons/MarketButton");
             return h.obj(c + "/PurchaseBonusParentInGame/MarketWindow");
         }},
        {"level", "choose a cannon", [=](Harness& h) -> GameObject& { return shown(child(h, c + "/ChooseCannon", 0)); }},
        {"level", "lose window",
         [=](Harness& h) -> GameObject& { return shown(*ButtonsControl::LooseButtons.get().get()); }},
        {"level", "win window",
         [=](Harness& h) -> GameObject& { return shown(*ButtonsControl::WinButtons.get().get()); }},
        {"level", "house advert",
         [](Harness& h) -> GameObject& {
             HouseAds& ads = h.houseAds();
             ads.initialise("test-game", false);
             // At the default frame length of 0.01 s this is about 210 frames, run before show so
             // that the advert is ready by then.
             h.stepSeconds(2.1);  // loaded
             ads.show("rewardedVideo", [](ShowResult) {});
             h.step();
             return *ads.advertObject();
         }},
    };
    return windows;
}

// Loads the window's scene, lets it start and opens the window.
inline GameObject& openSceneWindow(Harness& h, const SceneWindow& w) {
    // Compared as a std::string because the field is a char pointer, and == on two pointers would
    // compare addresses instead of text.
    if (std::string(w.scene) == "level")
        h.loadString(rigLevel(20), "1");
    else
        h.load(w.scene);
    // The scene's objects need to have started before the window's function looks for them or
    // presses anything.
    h.step(2);
    return w.open(h);
}

}  // namespace cc::test
