/*
 * Switches the marks on shared materials and HUD objects from one stored setting. onCreate shows
 * the stored choice, and SetMarks stores a new one and takes the same path through show.
 */
#include "presentation/colour_marks.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/ui/toggle.h"

namespace cc {

namespace {

struct ColourMark {
    const char* material;
    ColourMarks::Shape shape;
};

constexpr ColourMark kMarks[] = {
    {"BoxRed", ColourMarks::Circle},     {"BallRed", ColourMarks::Circle},
    {"BoxGreen", ColourMarks::Triangle}, {"BallGreen", ColourMarks::Triangle},
    {"BoxBlue", ColourMarks::Square},    {"BallBlue", ColourMarks::Square},
};

}  // namespace

// Without a store, or with a value other than 1, the marks are off.
bool ColourMarks::stored() {
    const PrefsStore* store = currentPrefs();
    return store && store->getInt(kPrefsKey) == 1;
}

void ColourMarks::applyToMaterials(MaterialLibrary& materials, bool on) {
    // Shape 0 takes a mark off; switched on, BoxBlue and BallBlue both get 3.
    for (const ColourMark& m : kMarks)
        materials.get(m.material)->setFloat("_MarkShape", on ? static_cast<float>(m.shape) : 0.0f);
}

// Before any start hook, so the first frame is drawn with the marks already right.
void ColourMarks::onCreate() {
    show(stored());
    // Set without notifying, so showing the stored choice does not come back as a user's change.
    if (Toggle* t = Switch.get()) t->setIsOnWithoutNotify(stored());
}

void ColourMarks::SetMarks(bool on) {
    prefs().setInt(kPrefsKey, on ? 1 : 0);
    show(on);
}

void ColourMarks::show(bool on) {
    if (auto* render = engine().system<RenderSystem>()) applyToMaterials(render->materials(), on);
    // Handles left empty, as in the menus, are skipped.
    for (const Handle<GameObject>& mark : {RedMark, GreenMark, BlueMark})
        if (GameObject* o = mark.get()) o->setActive(on);
}

CC_REGISTER_COMPONENT(ColourMarks) {
    t.field("RedMark", &ColourMarks::RedMark);
    t.field("GreenMark", &ColourMarks::GreenMark);
    t.field("BlueMark", &ColourMarks::BlueMark);
    t.field("Switch", &ColourMarks::Switch);
    t.op("SetMarks", &ColourMarks::SetMarks);
}

}  // namespace cc
