/*
 * Declares a component that pairs a TextMesh with its Chinese and English texts. Reflect exposes
 * the three fields by name, and ChangLanguage writes the chosen text to the mesh.
 */
#pragma once
// LanguageTextMeshComponent: a 3D text in both languages (no correction table).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/fx/TextMesh.h"
#include "game/services/Language.h"

namespace sc {

class LanguageTextMeshComponent : public Component {
public:
    // May be left unset: ChangLanguage then looks for a TextMesh on the same object and keeps it.
    Ref<TextMesh> mText;
    std::string ChineseText;
    std::string EnglishText;

    template <class V>
    void Reflect(V& v) {
        v.Field("mText", mText);
        v.Field("ChineseText", ChineseText);
        v.Field("EnglishText", EnglishText);
    }

    void ChangLanguage(Language language);
    void OnEnable() override;
};

}  // namespace sc
