#pragma once
// DeviceLanguage: the language the device is set to, as far as the game cares (it tells Chinese
// from everything else), and the reading of POSIX locale names such as "zh_CN.UTF-8".

#include <optional>
#include <string_view>

namespace sc {

enum class DeviceLanguage {
    English,
    Chinese,             // "zh" with no region or script
    ChineseSimplified,   // zh_CN, zh_SG, zh_MY, zh-Hans
    ChineseTraditional,  // zh_TW, zh_HK, zh_MO, zh-Hant
    Other,
};

bool IsChinese(DeviceLanguage language);

std::string_view DeviceLanguageName(DeviceLanguage language);
// Exact names as DeviceLanguageName spells them.
std::optional<DeviceLanguage> ParseDeviceLanguage(std::string_view name);

// "zh_TW.UTF-8", "zh-Hant-HK", "en_GB@euro", "C" ... Empty, "C" and "POSIX" read as English, the
// game's own default.
DeviceLanguage DeviceLanguageFromLocale(std::string_view locale);

}  // namespace sc
