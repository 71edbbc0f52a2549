/*
 * Runs the five menu registration functions, so one call covers them.
 */
#include "game/menus/MenusTypes.h"

namespace sc {

void RegisterMenusTypes() {
    RegisterStartupTypes();
    RegisterDailyRewardTypes();
    RegisterMainMenuTypes();
    RegisterLevelSelectTypes();
    RegisterLoadoutTypes();
}

}  // namespace sc
