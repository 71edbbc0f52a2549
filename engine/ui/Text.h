// A label. English and Chinese texts alike; line breaks with "\n".
#pragma once

#include <string>

#include "engine/core/Reflect.h"

namespace sc {

// Describes a label as plain data, with the anchor naming the row first and then the column.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;
    Color color = Color::black();
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;

    // One field list serves any visitor type that offers Field; a new member stays invisible to
    // visitors until it is added here.
    template <class V>
    void Reflect(V& v) {
        v.Field("text", text);
        v.Field("color", color);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("wrap", wrap);
        v.Field("bold", bold);
    }
};

}  // namespace sc

// Same order as the enumerators, so a new anchor needs its name at the matching place.
SC_ENUM_NAMES(sc::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");
