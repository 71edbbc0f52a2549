#pragma once
// The two languages of the game's texts.

namespace sc {

enum class Language : int { English = 0, Chinese = 1 };

inline const char* LanguageName(Language l) { return l == Language::Chinese ? "Chinese" : "English"; }

}  // namespace sc
