/*
 * Converts the language enum to and from its names and reads locale names into it. One table
 * serves both directions of the name look-up. A locale is cut at its code set or modifier and
 * split into lower-case parts; the first part decides the language, and for Chinese the first
 * script or region it knows decides the variant.
 */
#include "engine/platform/DeviceLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace sc {

namespace {

constexpr std::array<std::pair<DeviceLanguage, std::string_view>, 5> kNames{{
    {DeviceLanguage::English, "English"},
    {DeviceLanguage::Chinese, "Chinese"},
    {DeviceLanguage::ChineseSimplified, "ChineseSimplified"},
    {DeviceLanguage::ChineseTraditional, "ChineseTraditional"},
    {DeviceLanguage::Other, "Other"},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, so the char goes through unsigned
    // char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool IsChinese(DeviceLanguage language) {
    return language == DeviceLanguage::Chinese || language == DeviceLanguage::ChineseSimplified ||
           language == DeviceLanguage::ChineseTraditional;
}

std::string_view DeviceLanguageName(DeviceLanguage language) {
    for (const auto& [l, name] : kNames) {
        if (l == language) return name;
    }
    return "Other";
}

std::optional<DeviceLanguage> ParseDeviceLanguage(std::string_view name) {
    for (const auto& [l, n] : kNames) {
        if (n == name) return l;
    }
    return std::nullopt;
}

DeviceLanguage DeviceLanguageFromLocale(std::string_view locale) {
    // Drop the code set and modifier: language[_territory][.codeset][@modifier].
    std::size_t cut = locale.find_first_of(".@");
    // Without a '.' or '@' the cut is npos, and substr then takes the whole text.
    std::string_view name = locale.substr(0, cut);
    if (name.empty() || name == "C" || name == "POSIX") return DeviceLanguage::English;

    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the last character so the final part is pushed too: "zh-Hant-HK" gives
    // "zh", "hant" and "hk".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '_' || name[i] == '-') {
            parts.push_back(Lower(name.substr(start, i - start)));
            start = i + 1;
        }
    }
    const std::string& language = parts.front();
    if (language == "en") return DeviceLanguage::English;
    if (language != "zh") return DeviceLanguage::Other;

    // The first known part wins, so a script outranks the region after it: "zh-Hans-HK" is
    // Simplified although "hk" alone means Traditional.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg" || p == "my") return DeviceLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return DeviceLanguage::ChineseTraditional;
    }
    return DeviceLanguage::Chinese;
}

}  // namespace sc
