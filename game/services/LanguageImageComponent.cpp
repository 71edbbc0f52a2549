/*
 * Swaps the sprite of an Image to fit the language; without an Image on the object nothing
 * happens.
 */
#include "game/services/LanguageImageComponent.h"

#include "engine/core/GameObject.h"

namespace sc {

void LanguageImageComponent::ChangLanguage(Language language) {
    if (!mImage) mImage = gameObject()->GetComponent<Image>();
    if (!mImage) return;
    mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}

}  // namespace sc
