#pragma once
// The dashboard widgets the bike camera keeps up to date; all from the scene, each may be missing.

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sc {

class BikeUIClass {
public:
    Ref<Image> tachometerNeedle;  // turned about z
    Ref<Image> barShiftGUI;       // scaled along x by the boost reserve
    Ref<Text> speedText;
    Ref<Text> GearText;           // letter or number, coloured

    template <class V> void Reflect(V& v) {
        v.Field("tachometerNeedle", tachometerNeedle);
        v.Field("barShiftGUI", barShiftGUI);
        v.Field("speedText", speedText);
        v.Field("GearText", GearText);
    }
};

}  // namespace sc
