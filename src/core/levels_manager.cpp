/*
 * Fills a level menu from the order of its buttons and the stored unlock count. Both managers call
 * buildLevelMenu from onCreate with their own key, suffix, shift and class-wide count, so the two
 * menus share the rules but not the progress.
 */
#include "core/levels_manager.h"

#include <glm/glm.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace cc {

void buildLevelMenu(GameObject& parent, const LevelMenuKind& kind, int& unlocked) {
    PrefsStore& store = prefs();
    if (store.hasKey(kind.unlockKey)) {
        unlocked = store.getInt(kind.unlockKey);
    } else {
        // A missing key means fresh or erased progress: a count kept from an
        // earlier visit in this run must not unlock what the store forgot.
        store.setInt(kind.unlockKey, 1);
        unlocked = 1;
    }

    for (size_t i = 0; i < parent.childCount(); ++i) {
        GameObject* button = parent.child(i);
        const std::string number = std::to_string(i + 1);
        // More than a label: ScenesControls::ButtonLevelString loads the scene that bears its
        // object's name, so the third photo button has to be "3_Photo".
        button->setName(number + kind.nameSuffix);
        if (GameObject* label = button->child(0)) {
            if (Text* t = label->getComponent<Text>())
                t->setText(number);
            else
                spdlog::warn("Menu: level button \"{}\" has no label text at child 0", button->name());
        }
        // i counts from zero, so a count of 3 lets buttons 0, 1 and 2 through. Locked buttons are
        // named and labelled too, but keep the interactable state the scene gave them.
        if (static_cast<int>(i) >= unlocked) continue;
        if (Button* b = button->getComponent<Button>())
            b->setInteractable(true);
        else
            spdlog::warn("Menu: level button \"{}\" has no button", button->name());
        // Moved once per unlocked button that exists: three in the standard menu give 105 units,
        // and a count above the number of buttons adds nothing.
        parent.transform().translate(glm::vec3(0.0f, kind.shiftPerUnlocked, 0.0f));
    }
}

void LevelsManager::onCreate() { buildLevelMenu(gameObject(), kKind, countUnlockedLevel.get()); }

void LevelsManager_PhotoLevels::onCreate() { buildLevelMenu(gameObject(), kKind, countUnlockedLevel.get()); }

}  // namespace cc

using cc::LevelsManager;
using cc::LevelsManager_PhotoLevels;
CC_REGISTER_COMPONENT(LevelsManager) {}
CC_REGISTER_COMPONENT(LevelsManager_PhotoLevels) {}
