#pragma once
// FixedLanguageProvider: a device language set by hand (tests, scenarios, a --language option).

#include "engine/platform/LanguageProvider.h"

namespace sc {

class FixedLanguageProvider : public LanguageProvider {
public:
    explicit FixedLanguageProvider(DeviceLanguage language = DeviceLanguage::English) : language_(language) {}

    DeviceLanguage Language() const override { return language_; }
    std::string LocaleName() const override { return std::string(DeviceLanguageName(language_)); }
    void Set(DeviceLanguage language) { language_ = language; }

private:
    DeviceLanguage language_;
};

}  // namespace sc
