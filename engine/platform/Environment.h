#pragma once
// Environment: a reader of environment variables that tests can replace with a table, so that
// folder and language look-ups are checked without touching the real process environment.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sc {

class Environment {
public:
    // Returns the variable's value, or nothing when it is not set.
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;

    static Reader System();
    static Reader FromTable(std::map<std::string, std::string> table);
};

}  // namespace sc
