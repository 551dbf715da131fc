/*
 * Gives UI tests a scene as JSON text and two behaviours that log what reaches them. In the text
 * the buttons, the slider and the toggle list UiProbe methods on the object at /Probe as their
 * listeners, while DragArea carries a DragProbe of its own. A test reads the logs afterwards;
 * nothing here clears them, so entries add up over a probe's life. Component and method names in
 * the text are plain strings, so the compiler does not notice when only one side is renamed.
 */
#pragma once
// A small canvas scene for UI tests: a title, two buttons, a slider, a toggle, a drag
// area and a full-screen blocking panel (hidden at first), plus a probe that records calls.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_events.h"

namespace cc::test {

// ButtonA's listeners are TakeInt with 7 and then Count, so one click that runs both leaves ints
// as {7} and count at 1. ButtonB lists only Count, so a rise in count without a new entry in ints
// points to ButtonB.
struct UiProbe : Behaviour {
    int count = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> bools;
    void Count() { ++count; }
    void TakeInt(int v) { ints.push_back(v); }
    void TakeFloat(float v) { floats.push_back(v); }
    void TakeBool(bool v) { bools.push_back(v); }
};

// Records every pointer event it gets, with the deltas of drags.
struct DragProbe : Behaviour, PointerDownHandler, PointerUpHandler, DragHandler {
    std::vector<std::string> events;
    // Filled only in onDrag, so its size equals the number of "drag" entries in events, and the
    // n-th delta belongs to the n-th of them. The deltas of the begin and end calls are not kept.
    std::vector<glm::vec2> deltas;
    void onPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void onPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void onBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void onDrag(const PointerEventData& e) override {
        events.push_back("drag");
        deltas.push_back(e.delta);
    }
    void onEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

// The two buttons sit 300 units apart and are 200 wide, which leaves a gap of 100 between them.
// The slider starts at 5 in a range of 0 to 10, and Fill's right anchor of 0.5 matches that.
// Title, Fill and Checkmark turn raycastTarget off; ButtonA's Label, stretched over the whole
// button, leaves it unset.
inline const char* kUiTestScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [
     {"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "CanvasScaler", "referenceResolution": [800, 600], "matchWidthOrHeight": 0.5}],
   "children": [
     {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
        {"type": "Text", "text": "Пауза — Pause", "fontSize": 40, "alignment": "MiddleCenter", "raycastTarget": false}]},
     {"name": "ButtonA", "components": [
        {"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [200, 80]},
        {"type": "Image", "color": [0.2, 0.6, 1, 1]},
        {"type": "Button", "onClick": [{"target": "/Probe", "component": "UiProbe", "op": "TakeInt", "arg": 7},
                                       {"target": "/Probe", "component": "UiProbe", "op": "Count"}]}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Играть", "fontSize": 28, "alignment": "MiddleCenter"}]}]},
     {"name": "ButtonB", "components": [
        {"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [200, 80]},
        {"type": "Image"},
        {"type": "Button", "interactable": false,
         "onClick": [{"target": "/Probe", "component": "UiProbe", "op": "Count"}]}]},
     {"name": "Slider", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -150], "sizeDelta": [400, 40]},
        {"type": "Image", "color": [0.3, 0.3, 0.3, 1]},
        {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5, "fillRect": {"ref": "#0"},
         "onValueChanged": [{"target": "/Probe", "component": "UiProbe", "op": "TakeFloat", "dynamic": true}]}],
      "children": [{"name": "Fill", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [1, 0.8, 0, 1], "raycastTarget": false}]}]},
     {"name": "Toggle", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 150], "sizeDelta": [60, 60]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": false, "graphic": {"ref": "#0"},
         "onValueChanged": [{"target": "/Probe", "component": "UiProbe", "op": "TakeBool", "dynamic": true}]}],
      "children": [{"name": "Checkmark", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
        {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": false}]}]},
     {"name": "DragArea", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 60]},
        {"type": "Image", "color": [1, 1, 1, 0.1]},
        {"type": "DragProbe"}]},
     {"name": "Blocker", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}]}
   ]}
]})";

}  // namespace cc::test
