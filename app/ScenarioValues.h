// Comparing and printing the JSON values scenario scripts read from fields.
//
// Numbers compare with a tolerance (1e-4, or 1e-5 of the expected value when that
// is larger, unless the script gives its own); strings compare as text; true,
// false, null, lists and records compare only for (in)equality, element by
// element with the same number tolerance.
#pragma once

#include <optional>
#include <string>

#include "app/ScenarioScript.h"

namespace sc {

class ScenarioValues {
public:
    // The outcome, or nothing with a reason when the values cannot be ordered.
    static std::optional<bool> Compare(const Json& actual, CompareOp op, const Json& expected,
                                       std::optional<double> tolerance, std::string& why);
    static bool Equal(const Json& a, const Json& b, std::optional<double> tolerance);
    // Compact JSON, with floats written as the float they were (0.1, not 0.10000000149011612).
    static std::string Format(const Json& v, int indent = -1);
};

}  // namespace sc
