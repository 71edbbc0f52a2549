#include "engine/ui/InputField.h"

namespace sc {

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        // Count characters, not bytes, so Chinese text is cut whole.
        size_t chars = 0, i = 0;
        for (; i < value.size(); ++i) {
            if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) {
                if (chars == static_cast<size_t>(characterLimit)) break;
                ++chars;
            }
        }
        value.resize(i);
    }
    if (value == text) return;
    text = std::move(value);
    onValueChanged.Invoke(text);
}

void InputField::EndEdit() { onEndEdit.Invoke(text); }

}  // namespace sc
