/*
 * Shows the text of the current language on a TextMesh, with line breaks expanded. Enabling
 * applies the language by itself, so objects created after a scene load are covered too.
 */
#include "game/services/LanguageTextMeshComponent.h"

#include "engine/core/GameObject.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageText.h"

namespace sc {

void LanguageTextMeshComponent::OnEnable() { ChangLanguage(LanguageManager::mLanguage); }

void LanguageTextMeshComponent::ChangLanguage(Language language) {
    if (!mText) mText = gameObject()->GetComponent<TextMesh>();
    if (!mText) return;
    mText->text = LanguageLineBreaks(language == Language::Chinese ? ChineseText : EnglishText);
}

}  // namespace sc
