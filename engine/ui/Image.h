// A picture or a plain colour; "Filled" images show only fillAmount of themselves (bars).
#pragma once

#include <memory>

#include "engine/core/Reflect.h"
#include "engine/ui/Sprite.h"

namespace sc {

// Holds the settings of a picture element as plain data, with no drawing code; Reflect exposes
// each field under its own name.
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    // Shared, so several images can use one loaded sprite; null until one is assigned.
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Starts at 1, so a Filled image is whole until this is lowered.
    float fillAmount = 1;
    bool preserveAspect = false;
    bool raycastTarget = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("sprite", sprite);
        v.Field("color", color);
        v.Field("type", type);
        v.Field("fillMethod", fillMethod);
        v.Field("fillAmount", fillAmount);
        v.Field("preserveAspect", preserveAspect);
        v.Field("raycastTarget", raycastTarget);
    }
};

}  // namespace sc

// Names follow the enumerators' order; keep both lists in step.
SC_ENUM_NAMES(sc::ImageType, "Simple", "Filled");
SC_ENUM_NAMES(sc::FillMethod, "Horizontal", "Vertical", "Radial360");
