#include "engine/core/TypeRegistry.h"
#include "game/menus/MenusTypes.h"

namespace sc {

void RegisterLoadoutTypes() {}

}  // namespace sc
