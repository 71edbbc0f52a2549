/*
 * Hides an object that carries this component at its start unless the run is a developer run,
 * which LanguageManager::devKeys decides.
 */
#include "game/services/DevOnly.h"

#include "game/services/LanguageManager.h"

namespace sc {

bool DevOnly::DeveloperRun() { return LanguageManager::devKeys; }

bool DevOnly::MayShow(const GameObject& g) { return DeveloperRun() || !g.GetComponent<DevOnly>(); }

void DevOnly::Start() {
    if (!DeveloperRun()) gameObject()->SetActive(false);
}

}  // namespace sc
