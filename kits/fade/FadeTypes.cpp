/*
 * Enters the screen fade component in the type registry by name.
 */
#include "kits/fade/FadeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kits/fade/ScreenFade.h"

namespace sc {

void RegisterFadeTypes() { TypeRegistry::Instance().Register<ScreenFade>("ScreenFade"); }

}  // namespace sc
