/*
 * Registers the four start-up components with the shared type registry, each under its own class
 * name. A new one needs its header and a line here.
 */
#include "engine/core/TypeRegistry.h"
#include "game/menus/AssetsLoadingScript.h"
#include "game/menus/ConsentHandler.h"
#include "game/menus/MenusTypes.h"
#include "game/menus/RateUsHandler.h"
#include "game/menus/SplashHandler.h"

namespace sc {

void RegisterStartupTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<AssetsLoadingScript>("AssetsLoadingScript");
    r.Register<ConsentHandler>("ConsentHandler");
    r.Register<SplashHandler>("SplashHandler");
    r.Register<RateUsHandler>("RateUsHandler");
}

}  // namespace sc
