/*
 * Checks how the device language is derived from locale variables. A table feeds maps of variables
 * to EnvLanguageProvider, which chooses one locale name and maps it to a DeviceLanguage. The
 * remaining tests cover the Chinese grouping, the conversion between languages and their names,
 * and the provider whose language is set by hand.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/EnvLanguageProvider.h"
#include "engine/platform/FixedLanguageProvider.h"

namespace sc {
namespace {

// One environment and the language it must give. An empty map stands for a machine with none of
// the variables set.
struct EnvCase {
    std::map<std::string, std::string> env;
    DeviceLanguage expected;
};

class EnvLanguageTest : public ::testing::TestWithParam<EnvCase> {};

TEST_P(EnvLanguageTest, ReadsTheDeviceLanguage) {
    const EnvCase& c = GetParam();
    EnvLanguageProvider provider(Environment::FromTable(c.env));
    EXPECT_EQ(provider.Language(), c.expected) << "locale " << provider.LocaleName();
}

using L = DeviceLanguage;

// Case, encoding and "@" suffixes do not matter, and a region or script chooses the variant: CN,
// SG and Hans are simplified, TW, HK and Hant traditional. Empty variables are skipped, but a set
// one ends the search even when it is "C". LANGUAGE is a list split at colons whose first
// non-empty entry decides, so "en_GB:zh_CN" is English and ":zh_CN" is Chinese.
INSTANTIATE_TEST_SUITE_P(
    Table, EnvLanguageTest,
    ::testing::Values(
        // Chinese in every spelling
        EnvCase{{{"LANG", "zh"}}, L::Chinese}, EnvCase{{{"LANG", "zh_CN"}}, L::ChineseSimplified},
        EnvCase{{{"LANG", "zh_CN.UTF-8"}}, L::ChineseSimplified}, EnvCase{{{"LANG", "zh_SG.GB2312"}}, L::ChineseSimplified},
        EnvCase{{{"LANG", "zh_TW.UTF-8"}}, L::ChineseTraditional}, EnvCase{{{"LANG", "zh_HK"}}, L::ChineseTraditional},
        EnvCase{{{"LANG", "zh-Hant-TW"}}, L::ChineseTraditional}, EnvCase{{{"LANG", "zh_Hans"}}, L::ChineseSimplified},
        EnvCase{{{"LANG", "ZH_cn.utf8"}}, L::ChineseSimplified}, EnvCase{{{"LANG", "zh_TW@radical"}}, L::ChineseTraditional},
        // other languages
        EnvCase{{{"LANG", "en_US.UTF-8"}}, L::English}, EnvCase{{{"LANG", "de_DE.UTF-8"}}, L::Other},
        EnvCase{{{"LANG", "zu_ZA"}}, L::Other}, EnvCase{{{"LANG", "C"}}, L::English},
        EnvCase{{{"LANG", "C.UTF-8"}}, L::English}, EnvCase{{{"LANG", "POSIX"}}, L::English}, EnvCase{{}, L::English},
        // order: LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        EnvCase{{{"LANGUAGE", "zh_TW:en"}, {"LC_ALL", "en_US"}, {"LANG", "en_US"}}, L::ChineseTraditional},
        EnvCase{{{"LANGUAGE", "en_GB:zh_CN"}, {"LANG", "zh_CN"}}, L::English},
        EnvCase{{{"LANGUAGE", ":zh_CN"}, {"LANG", "en_US"}}, L::ChineseSimplified},
        EnvCase{{{"LANGUAGE", ""}, {"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US"}}, L::ChineseSimplified},
        EnvCase{{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_HK.UTF-8"}, {"LANG", "en_US"}}, L::ChineseTraditional},
        EnvCase{{{"LC_MESSAGES", "en_US"}, {"LANG", "zh_CN"}}, L::English},
        EnvCase{{{"LC_ALL", "C"}, {"LANG", "zh_CN"}}, L::English}));

TEST(DeviceLanguageTest, EveryChineseVariantCountsAsChinese) {
    EXPECT_TRUE(IsChinese(L::Chinese));
    EXPECT_TRUE(IsChinese(L::ChineseSimplified));
    EXPECT_TRUE(IsChinese(L::ChineseTraditional));
    EXPECT_FALSE(IsChinese(L::English));
    EXPECT_FALSE(IsChinese(L::Other));
}

// A scenario can store a language by name, so each name must parse back to the same value.
TEST(DeviceLanguageTest, NamesRoundTripForScenarios) {
    for (L l : {L::English, L::Chinese, L::ChineseSimplified, L::ChineseTraditional, L::Other}) {
        EXPECT_EQ(ParseDeviceLanguage(DeviceLanguageName(l)), l);
    }
    // Parsing is strict about case, and an unknown name gives nullopt instead of Other.
    EXPECT_EQ(ParseDeviceLanguage("chinese"), std::nullopt);
}

TEST(FixedLanguageProviderTest, OverridesTheDeviceLanguage) {
    FixedLanguageProvider provider;
    // English holds until Set is called.
    EXPECT_EQ(provider.Language(), L::English);
    provider.Set(L::ChineseTraditional);
    EXPECT_EQ(provider.Language(), L::ChineseTraditional);
}

}  // namespace
}  // namespace sc
