// A text placed in the 3D world (signs, labels over things), not on the canvas.
#pragma once

#include <string>

#include "engine/core/Reflect.h"

namespace sc {

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1;
    int fontSize = 0;  // 0: the font's own size

    template <class V>
    void Reflect(V& v) {
        v.Field("text", text);
        v.Field("color", color);
        v.Field("characterSize", characterSize);
        v.Field("fontSize", fontSize);
    }
};

}  // namespace sc
