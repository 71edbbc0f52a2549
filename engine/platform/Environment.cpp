/*
 * Builds two readers, one over the live process environment and one over a table it owns.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>
#include <utility>

namespace sc {

Environment::Reader Environment::System() {
    return [](const std::string& name) -> std::optional<std::string> {
        // Copied at once, since a later change to the environment can invalidate the pointer
        // getenv returns.
        if (const char* value = std::getenv(name.c_str())) return std::string(value);
        return std::nullopt;
    };
}

Environment::Reader Environment::FromTable(std::map<std::string, std::string> table) {
    return [table = std::move(table)](const std::string& name) -> std::optional<std::string> {
        auto it = table.find(name);
        if (it == table.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace sc
