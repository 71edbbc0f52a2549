/*
 * Picks the first usable locale name through the injected reader and turns it into a
 * DeviceLanguage.
 */
#include "engine/platform/EnvLanguageProvider.h"

#include <utility>

namespace sc {

EnvLanguageProvider::EnvLanguageProvider(Environment::Reader env) : env_(std::move(env)) {}

std::string EnvLanguageProvider::LocaleName() const {
    if (auto list = env_("LANGUAGE")) {
        std::size_t start = 0;
        while (start <= list->size()) {
            std::size_t end = list->find(':', start);
            if (end == std::string::npos) end = list->size();
            // Empty entries are skipped, so ":zh_TW:en" gives "zh_TW"; a list of nothing but
            // colons falls through to the variables below.
            if (end > start) return list->substr(start, end - start);
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = env_(name); value && !value->empty()) return *value;
    }
    return "";
}

DeviceLanguage EnvLanguageProvider::Language() const { return DeviceLanguageFromLocale(LocaleName()); }

}  // namespace sc
