#pragma once
// LanguageTextComponent: an on-screen text in both languages. When it becomes active the Chinese
// text goes through the correction table (whole-text matches only), then the language is applied.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/services/Language.h"

namespace sc {

class LanguageTextComponent : public Component {
public:
    LanguageTextComponent();

    Ref<Text> mText;
    std::string ChineseText;
    std::string EnglishText;
    std::vector<std::string> TextArr;
    std::vector<std::string> TextArr2;

    template <class V>
    void Reflect(V& v) {
        v.Field("mText", mText);
        v.Field("ChineseText", ChineseText);
        v.Field("EnglishText", EnglishText);
        v.Field("TextArr", TextArr);
        v.Field("TextArr2", TextArr2);
    }

    void ChangLanguage(Language language);
    void OnEnable() override;
};

}  // namespace sc
