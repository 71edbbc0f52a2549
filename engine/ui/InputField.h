// A one-line text entry; the front end types into it.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace sc {

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    StringEvent onValueChanged;
    StringEvent onEndEdit;

    template <class V>
    void Reflect(V& v) {
        v.Field("text", text);
        v.Field("placeholder", placeholder);
        v.Field("characterLimit", characterLimit);
        v.Field("interactable", interactable);
        v.Field("onValueChanged", onValueChanged);
        v.Field("onEndEdit", onEndEdit);
        v.Operation("SetText", &InputField::SetText);
    }

    // Changes the text (cut to the limit, whole UTF-8 characters) and tells listeners.
    void SetText(std::string value);
    void EndEdit();
};

}  // namespace sc
