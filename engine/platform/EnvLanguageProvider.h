#pragma once
// EnvLanguageProvider: the desktop's device language, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// in that order; the first one set and not empty decides. LANGUAGE is a list ("zh_TW:en"), its
// first entry counts.

#include "engine/platform/Environment.h"
#include "engine/platform/LanguageProvider.h"

namespace sc {

class EnvLanguageProvider : public LanguageProvider {
public:
    explicit EnvLanguageProvider(Environment::Reader env = Environment::System());

    DeviceLanguage Language() const override;
    std::string LocaleName() const override;

private:
    Environment::Reader env_;
};

}  // namespace sc
