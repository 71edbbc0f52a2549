#pragma once
// LanguageImageComponent: an on-screen picture in both languages. It changes only when the
// language service applies the language (after scene loads), not when it becomes active.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/services/Language.h"

namespace sc {

class LanguageImageComponent : public Component {
public:
    Ref<Image> mImage;
    std::shared_ptr<Sprite> ChineseSprite;
    std::shared_ptr<Sprite> EnglishSprite;

    template <class V>
    void Reflect(V& v) {
        v.Field("mImage", mImage);
        v.Field("ChineseSprite", ChineseSprite);
        v.Field("EnglishSprite", EnglishSprite);
    }

    void ChangLanguage(Language language);
};

}  // namespace sc
