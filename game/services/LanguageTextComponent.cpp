/*
 * Shows a Chinese or English text on a Text component, corrected and with its line breaks
 * expanded.
 */
#include "game/services/LanguageTextComponent.h"

#include "engine/core/GameObject.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageText.h"

namespace sc {

LanguageTextComponent::LanguageTextComponent()
    : TextArr{"对", "不", "加载", "戏", "附件", "范围"}, TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"} {}

void LanguageTextComponent::OnEnable() {
    // Both lists are reflected fields and may be shorter than six, hence the size checks. With the
    // default table "戏" becomes "开始"; no default result is itself a key, so enabling again changes
    // nothing.
    for (std::size_t i = 0; i < 6 && i < TextArr.size() && i < TextArr2.size(); ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
    if (!mText) mText = gameObject()->GetComponent<Text>();
    if (!mText) return;
    mText->text = LanguageLineBreaks(language == Language::Chinese ? ChineseText : EnglishText);
}

}  // namespace sc
