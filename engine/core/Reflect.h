// One declaration per component serves loading from scene files, writing JSON,
// field access by name, operation calls, button bindings and SendMessage:
//
//   template <class V> void Reflect(V& v) {
//       v.Field("Dis", Dis);
//       v.Field("Player", Player);
//       v.Operation("ChaseComplete", &CheckDistance::ChaseComplete);
//   }
//
// Field types: bool, integers, float, double, std::string, enums (by number, or by
// name with SC_ENUM_NAMES), Vector2/3, Quaternion (Euler angles), Color, Ref<T>,
// std::vector and std::array of any of these, records that have a Reflect of their
// own, shared_ptr to assets (a path), events.
//
// This header is all a component needs to declare its fields. Reading and writing them as JSON
// (the codecs and visitors) is engine/core/ReflectJson.h, for the few files that load, save or
// register types: it keeps nlohmann's json.hpp out of most of the build.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Arg.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace sc {

using Json = nlohmann::ordered_json;  // complete in ReflectJson.h
struct LoadContext;
struct SaveContext;

// ---- enums ----------------------------------------------------------------------------------

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};
#define SC_ENUM_NAMES(E, ...)                                            \
    template <>                                                          \
    struct sc::EnumNames<E> {                                            \
        static constexpr bool defined = true;                            \
        static constexpr std::array<const char*, std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
    }

// The numbers an enum without names takes in scene files (both ends included).
template <class E>
struct EnumRange {
    static constexpr bool defined = false;
};
#define SC_ENUM_RANGE(E, LOW, HIGH)                 \
    template <>                                     \
    struct sc::EnumRange<E> {                       \
        static constexpr bool defined = true;       \
        static constexpr long long low = (LOW);     \
        static constexpr long long high = (HIGH);   \
    }

class FieldNameVisitor {
public:
    template <class T>
    void Field(const char* name, T&) {
        names.emplace_back(name);
    }
    template <class M>
    void Operation(const char*, M) {}
    std::vector<std::string> names;
};

// ---- operations -----------------------------------------------------------------------------

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
    else static_assert(sizeof(D) == 0, "operations take none, int, float, bool, text or GameObject*");
}

template <class A>
std::decay_t<A> ArgValue(const Arg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.AsBool();
    else if constexpr (std::is_integral_v<D>) return static_cast<D>(a.AsInt());
    else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(a.AsFloat());
    else if constexpr (std::is_same_v<D, std::string>) return a.s;
    else return a.object.Get();
}

class OperationVisitor {
public:
    template <class T>
    void Field(const char*, T&) {}

    template <class C, class R, class... A>
    void Operation(const char* name, R (C::*m)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        OperationInfo info;
        info.name = name;
        if constexpr (sizeof...(A) == 1) info.arg = ArgKindOf<A...>();
        info.call = [m](Component& comp, const Arg& a) {
            C* self = dynamic_cast<C*>(&comp);
            if (!self) return;
            if constexpr (std::is_same_v<R, Sequence>) {
                if constexpr (sizeof...(A) == 0) self->StartSequence((self->*m)());
                else self->StartSequence((self->*m)(ArgValue<A...>(a)));
            } else {
                if constexpr (sizeof...(A) == 0) (self->*m)();
                else (self->*m)(ArgValue<A...>(a));
            }
        };
        ops.push_back(std::move(info));
    }
    std::vector<OperationInfo> ops;
};

}  // namespace sc
