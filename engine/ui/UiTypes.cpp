/*
 * Ties each interface component class to a name in the shared type registry.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sc {

// Registration happens when this is called, not at load time. Sprite is absent because it is not a
// Component.
void RegisterUiTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<RectTransform>("RectTransform");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<Button>("Button");
    r.Register<InputField>("InputField");
}

}  // namespace sc
