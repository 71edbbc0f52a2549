#include "game/menus/MenusTypes.h"

namespace sc {

void RegisterMenusTypes() {
    RegisterStartupTypes();
    RegisterDailyRewardTypes();
}

}  // namespace sc
