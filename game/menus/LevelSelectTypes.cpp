#include "engine/core/TypeRegistry.h"
#include "game/menus/MenusTypes.h"

namespace sc {

void RegisterLevelSelectTypes() {}

}  // namespace sc
