/*
 * Decides whether two JSON values match or how they order, and turns values into text for
 * messages. Compare hands == and != to Equal, which walks lists and records recursively and passes
 * the caller's tolerance down unchanged. The ordering operators work on a pair of numbers or a
 * pair of strings; other pairs give no result, and a reason built with Format. Format runs floats
 * through Shorten first, so shortening changes what is printed and has no effect on a comparison.
 */
#include "app/ScenarioValues.h"

#include <charconv>
#include <cmath>
#include "engine/core/ReflectJson.h"

namespace sc {
namespace {

double Tol(double expected, std::optional<double> tolerance) {
    if (tolerance) return *tolerance;
    // The relative part takes over once the expected value passes 10 in size: for 50 the slack is
    // 0.0005, for 2 it stays 0.0001.
    return std::max(1e-4, 1e-5 * std::fabs(expected));
}

// Reflected floats arrive as doubles; the float they came from reads better.
Json Shorten(const Json& v) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        float f = static_cast<float>(d);
        // Only a double that survives the trip to float and back unchanged is shortened, so a
        // value with real double precision keeps all its digits. The finite test keeps infinity
        // out, which would pass the equality.
        if (std::isfinite(d) && static_cast<double>(f) == d) {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, f);
            // to_chars writes the fewest digits that still identify the float, and reading them as
            // a double gives the neat value: 0.10000000149011612 becomes "0.1", then 0.1.
            double back = 0;
            std::from_chars(buf, r.ptr, back);
            return back;
        }
        return v;
    }
    if (v.is_array()) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(Shorten(e));
        return a;
    }
    if (v.is_object()) {
        Json o = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) o[it.key()] = Shorten(it.value());
        return o;
    }
    return v;
}

}  // namespace

bool ScenarioValues::Equal(const Json& a, const Json& b, std::optional<double> tolerance) {
    if (a.is_number() && b.is_number()) {
        // Whole numbers are exact unless the script asked for a tolerance.
        if (a.is_number_integer() && b.is_number_integer() && !tolerance)
            return a.get<long long>() == b.get<long long>();
        // The default slack comes from b, so the expected value has to be the second argument. A
        // NaN on either side makes the test false.
        return std::fabs(a.get<double>() - b.get<double>()) <= Tol(b.get<double>(), tolerance);
    }
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Equal(a[i], b[i], tolerance)) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding each key of b in a proves the key sets are the same, so a
        // needs no walk of its own.
        for (auto it = b.begin(); it != b.end(); ++it) {
            auto f = a.find(it.key());
            if (f == a.end() || !Equal(*f, it.value(), tolerance)) return false;
        }
        return true;
    }
    return a == b;
}

std::optional<bool> ScenarioValues::Compare(const Json& actual, CompareOp op, const Json& expected,
                                            std::optional<double> tolerance, std::string& why) {
    if (op == CompareOp::Eq) return Equal(actual, expected, tolerance);
    if (op == CompareOp::Ne) return !Equal(actual, expected, tolerance);
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>(), e = expected.get<double>();
        // The slack widens only <= and >=: with expected 10.0, an actual 10.00005 passes <= and
        // also passes >. Two integers get none unless the script gave a tolerance.
        double t = actual.is_number_integer() && expected.is_number_integer() && !tolerance ? 0 : Tol(e, tolerance);
        switch (op) {
            case CompareOp::Lt:
                return a < e;
            case CompareOp::Gt:
                return a > e;
            case CompareOp::Le:
                return a <= e + t;
            case CompareOp::Ge:
                return a >= e - t;
            default:
                break;
        }
    }
    if (actual.is_string() && expected.is_string()) {
        // Strings order character by character, not by numeric value, so "10" comes before "9".
        int c = actual.get<std::string>().compare(expected.get<std::string>());
        switch (op) {
            case CompareOp::Lt:
                return c < 0;
            case CompareOp::Gt:
                return c > 0;
            case CompareOp::Le:
                return c <= 0;
            case CompareOp::Ge:
                return c >= 0;
            default:
                break;
        }
    }
    // The reason is written on this path alone; callers should read it only when the result is
    // empty.
    why = std::string("cannot order ") + JsonTypeName(actual) + " " + Format(actual) + " against " +
          JsonTypeName(expected) + " " + Format(expected) + " (use == or !=)";
    return std::nullopt;
}

std::string ScenarioValues::Format(const Json& v, int indent) { return Shorten(v).dump(indent); }

}  // namespace sc
