/*
 * Registers the daily reward and the daily reminder components under the names the type registry
 * knows them by.
 */
#include "engine/core/TypeRegistry.h"
#include "game/menus/DailyNotification.h"
#include "game/menus/DailyReward.h"
#include "game/menus/MenusTypes.h"

namespace sc {

void RegisterDailyRewardTypes() {
    TypeRegistry::Instance().Register<DailyReward>("DailyReward");
    TypeRegistry::Instance().Register<DailyNotification>("DailyNotification");
}

}  // namespace sc
