// Reading and writing reflected fields as JSON: the load and save contexts, one codec per field
// type, and the visitors that walk a Reflect. Only what loads, saves or registers types includes it
// (engine/core/Reflect.h says which fields there are).
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace sc {

// ---- contexts -------------------------------------------------------------------------------

struct LoadContext {
    // BuildInstance swaps this text while a prefab's tree is built, so work that reports later
    // must keep the Where() string it took during the load.
    std::string file;  // named in every error
    // Not owned. When it is null, ErrorAt drops the message, so a caller that must learn of faults
    // has to set it.
    std::vector<std::string>* errors = nullptr;
    // Deferred work that needs every object to exist (references).
    std::vector<std::function<void(LoadContext&)>> fixups;
    // Finds an object by path; `base` is the prefab instance root for "./" paths.
    std::function<GameObject*(std::string_view path, GameObject* base)> resolve;
    // Null outside a prefab instance. A Ref codec copies it when it queues its fixup, because the
    // builder has moved on to other bases by the time fixups run.
    GameObject* base = nullptr;

    // File "a.json" and path "root.position" give "a.json: root.position"; ErrorAt then adds ": "
    // and the reason.
    std::string Where(const std::string& jsonPath) const { return file + ": " + jsonPath; }
    void Error(const std::string& jsonPath, const std::string& reason) { ErrorAt(Where(jsonPath), reason); }
    void ErrorAt(const std::string& where, const std::string& reason) {
        if (errors) errors->push_back(where + ": " + reason);
    }
    // Runs the queue in the order it was filled. Call it once all objects are built and while the
    // fields that the fixups write to are still alive.
    void RunFixups() {
        // Fixups may add fixups (events validate after their target resolves).
        for (size_t i = 0; i < fixups.size(); ++i) {
            // Moved out before the call: a fixup that queues another can make the vector
            // reallocate, which would destroy the function while it runs.
            auto f = std::move(fixups[i]);
            f(*this);
        }
        // Only moved-from slots are left by now; clearing them keeps a second call from running
        // empty functions.
        fixups.clear();
    }
};

// Carries nothing, since references are written as paths at once and need no later step. Codecs
// hand it on so that nested Save calls share one form.
struct SaveContext {};

std::string JsonTypeName(const Json& j);
// Name of a registered component type for messages; falls back to the C++ name.
std::string TypeNameOf(const std::type_info& t);

// ---- codecs ---------------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldCodec;

// Declared early because the Reflectable concept names it; its body comes after the codecs it
// calls.
class LoadVisitor;
// Matches any type whose Reflect accepts a LoadVisitor. Such types go to the object codec further
// down, which lets records nest inside fields, vectors and arrays.
template <class T>
concept Reflectable = requires(T& t, LoadVisitor& v) { t.Reflect(v); };

// Needs both directions: loading from a path, with the reason for a failure in err, and giving the
// path back for saving.
template <class T>
concept Asset = requires(const std::string& p, std::string& err, const T& a) {
    { T::Load(p, err) } -> std::convertible_to<std::shared_ptr<T>>;
    { a.Path() } -> std::convertible_to<std::string>;
};

// Only JSON true and false count. 0, 1 or "true" is a fault, and v keeps its earlier value.
template <>
struct FieldCodec<bool> {
    static void Load(const Json& j, bool& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_boolean()) return ctx.Error(path, "expected true or false, got " + JsonTypeName(j));
        v = j.get<bool>();
    }
    static Json Save(const bool& v, SaveContext&) { return v; }
};

// Shared by the integer types other than bool. A number written as 3.0 is a float to the parser
// and so a fault here. After a fault v keeps its earlier value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_number_integer()) return ctx.Error(path, "expected an integer, got " + JsonTypeName(j));
        if constexpr (std::is_signed_v<T>) {
            // A number past the signed 64-bit range comes as unsigned and must not wrap.
            if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                return ctx.Error(path, "integer out of range");
            // An unsigned number is at most T's maximum by now, so it fits a long long. For a
            // signed 8-bit field, 200 was refused above and -129 is refused below.
            auto x = j.get<long long>();
            if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
                x > static_cast<long long>(std::numeric_limits<T>::max()))
                return ctx.Error(path, "integer out of range");
            v = static_cast<T>(x);
        } else {
            // Reading a negative number as unsigned would turn -1 into the largest 64-bit value,
            // so negatives are turned away first.
            if (j.is_number_integer() && !j.is_number_unsigned() && j.get<long long>() < 0)
                return ctx.Error(path, "expected a non-negative integer");
            auto x = j.get<unsigned long long>();
            // For an unsigned 8-bit field 255 passes, while 256 is refused instead of wrapping to
            // 0.
            if (x > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                return ctx.Error(path, "integer out of range");
            v = static_cast<T>(x);
        }
    }
    static Json Save(const T& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Load(const Json& j, T& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_number()) return ctx.Error(path, "expected a number, got " + JsonTypeName(j));
        // Compared as a double before it is narrowed: 1e39 fits a double but not a float, so a
        // float field reports it instead of casting a value that float cannot hold.
        const double d = j.get<double>();
        // Text cannot hold infinity or NaN, but a clone's JSON (Instantiate) can, and keeps them.
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Error(path, "number out of range");
        v = static_cast<T>(d);
    }
    static Json Save(const T& v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const Json& j, std::string& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_string()) return ctx.Error(path, "expected a string, got " + JsonTypeName(j));
        v = j.get<std::string>();
    }
    static Json Save(const std::string& v, SaveContext&) { return v; }
};

// With names, a name's position in the list is its enum value, so the list has to follow the
// values from 0 without gaps. Files may give the name or the number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(EnumNames<E>::defined || EnumRange<E>::defined,
                  "an enum field needs SC_ENUM_NAMES or SC_ENUM_RANGE, so that scene files cannot give it any number");
    static void Load(const Json& j, E& v, LoadContext& ctx, const std::string& path) {
        if (j.is_number_integer()) {
            // With names, the legal numbers are the list positions: three names allow 0 to 2.
            long long low = 0, high = 0;
            if constexpr (EnumNames<E>::defined) {
                high = static_cast<long long>(EnumNames<E>::names.size()) - 1;
            } else {
                low = EnumRange<E>::low;
                high = EnumRange<E>::high;
            }
            const bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(high)
                                                     : j.get<long long>() >= low && j.get<long long>() <= high;
            // A negative high becomes a huge value in the unsigned comparison above and would let
            // every unsigned number through, so that case is refused here.
            if (!fits || (j.is_number_unsigned() && high < 0))
                return ctx.Error(path, "number out of range (" + std::to_string(low) + "-" + std::to_string(high) + ")");
            v = static_cast<E>(j.get<long long>());
            return;
        }
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                auto s = j.get<std::string>();
                // The match is exact, letter case included. If a name stands twice in the list,
                // the first position wins.
                for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
                    if (s == EnumNames<E>::names[i]) {
                        v = static_cast<E>(i);
                        return;
                    }
                // Joins the legal names as "A, B, C", so the message shows what the file could
                // have said.
                std::string all;
                for (auto* n : EnumNames<E>::names) all += std::string(all.empty() ? "" : ", ") + n;
                return ctx.Error(path, "unknown value \"" + s + "\" (one of " + all + ")");
            }
            return ctx.Error(path, "expected a name or a number, got " + JsonTypeName(j));
        } else {
            return ctx.Error(path, "expected an integer, got " + JsonTypeName(j));
        }
    }
    // A value with a name is written as that name; one beyond the list, or an enum that has only a
    // range, is written as a number. A negative value becomes a huge index in the cast and so
    // takes the number path too.
    static Json Save(const E& v, SaveContext&) {
        if constexpr (EnumNames<E>::defined) {
            auto i = static_cast<size_t>(v);
            if (i < EnumNames<E>::names.size()) return EnumNames<E>::names[i];
        }
        return static_cast<int>(v);
    }
};

namespace detail {
// On false the callers leave their value alone. The got output tells the quaternion codec which of
// its two accepted lengths it was given.
bool LoadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, const std::string& path,
                const char* what, size_t* got = nullptr);
}

template <>
struct FieldCodec<Vector2> {
    static void Load(const Json& j, Vector2& v, LoadContext& ctx, const std::string& path) {
        // Read into a temporary so that v changes as a whole or not at all.
        float f[2];
        if (detail::LoadFloats(j, f, 2, 2, ctx, path, "[x, y]")) v = {f[0], f[1]};
    }
    static Json Save(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void Load(const Json& j, Vector3& v, LoadContext& ctx, const std::string& path) {
        float f[3];
        if (detail::LoadFloats(j, f, 3, 3, ctx, path, "[x, y, z]")) v = {f[0], f[1], f[2]};
    }
    static Json Save(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Quaternion> {
    // Euler angles [x, y, z] in degrees, or a raw quaternion [x, y, z, w].
    static void Load(const Json& j, Quaternion& v, LoadContext& ctx, const std::string& path) {
        float f[4];
        size_t n = 0;
        if (!detail::LoadFloats(j, f, 3, 4, ctx, path, "Euler angles [x, y, z]", &n)) return;
        // The length decides the meaning. A raw quaternion is normalized, so [0, 0, 0, 2] becomes
        // the unit rotation [0, 0, 0, 1].
        v = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    }
    // Writes the three-angle form even if the file gave [x, y, z, w]. Clones pass through here as
    // well, since they are made from saved JSON.
    static Json Save(const Quaternion& v, SaveContext&) {
        Vector3 e = v.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};
template <>
struct FieldCodec<Color> {
    // [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static void Load(const Json& j, Color& v, LoadContext& ctx, const std::string& path);
    // Four numbers whichever form was read, so a "#rrggbb" string is not kept as text.
    static Json Save(const Color& v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) return ctx.Error(path, "expected an array, got " + JsonTypeName(j));
        // Sized first: references into the elements are fixed up later and must stay put.
        v.clear();
        // The elements start from T's default, not from the vector's earlier contents, and a bad
        // one stays there. Loading [1, "x", 3] into a vector of int gives 1, 0, 3 and one error at
        // "[1]".
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Load(j[i], v[i], ctx, path + "[" + std::to_string(i) + "]");
    }
    static Json Save(const std::vector<T>& v, SaveContext& sc) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Save(e, sc));
        return a;
    }
};
// std::vector<bool> packs its bits and has no bool& to an element, so the general codec, which
// passes v[i] by reference, cannot serve it.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Load(const Json& j, std::vector<bool>& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) return ctx.Error(path, "expected an array, got " + JsonTypeName(j));
        v.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_boolean()) {
                ctx.Error(path + "[" + std::to_string(i) + "]", "expected true or false, got " + JsonTypeName(j[i]));
                // The slot stays false, and the rest of the array is still checked.
                continue;
            }
            v[i] = j[i].get<bool>();
        }
    }
    static Json Save(const std::vector<bool>& v, SaveContext&) {
        Json a = Json::array();
        for (bool b : v) a.push_back(b);
        return a;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    // A wrong length leaves the whole array as it was. With the right length, a bad element leaves
    // only its own slot unchanged.
    static void Load(const Json& j, std::array<T, N>& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_array() || j.size() != N)
            return ctx.Error(path, "expected an array of " + std::to_string(N) + ", got " + JsonTypeName(j));
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::Load(j[i], v[i], ctx, path + "[" + std::to_string(i) + "]");
    }
    static Json Save(const std::array<T, N>& v, SaveContext& sc) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Save(e, sc));
        return a;
    }
};

// ---- visitors -------------------------------------------------------------------------------

class LoadVisitor {
public:
    // Holds references to obj and ctx, so both must outlive the visitor; the path is its own copy.
    LoadVisitor(const Json& obj, LoadContext& ctx, std::string path) : obj_(obj), ctx_(ctx), path_(std::move(path)) {}
    // A key missing from the JSON leaves ref as it was, which is how defaults survive a load. The
    // name is noted even then, and ReportUnknown relies on those notes, so it must run after
    // Reflect has visited the fields.
    template <class T>
    void Field(const char* name, T& ref) {
        known_.insert(name);
        auto it = obj_.find(name);
        if (it != obj_.end()) FieldCodec<T>::Load(*it, ref, ctx_, path_ + "." + name);
    }
    // Nothing is loaded for an operation and its name is not noted, so a JSON key of that name is
    // reported as unknown.
    template <class M>
    void Operation(const char*, M) {}
    // Unknown keys are faults: a misspelt field would otherwise load silently.
    void ReportUnknown(const std::string& typeName) {
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!known_.count(it.key()))
                ctx_.Error(path_ + "." + it.key(), "unknown field of " + typeName);
    }

private:
    const Json& obj_;
    LoadContext& ctx_;
    std::string path_;
    std::set<std::string, std::less<>> known_;
};

// Gathers each visited field into `out`, whether or not it still has its default; the caller reads
// `out` once Reflect has returned.
class SaveVisitor {
public:
    explicit SaveVisitor(SaveContext& ctx) : ctx_(ctx) {}
    template <class T>
    void Field(const char* name, T& ref) {
        out[name] = FieldCodec<T>::Save(ref, ctx_);
    }
    template <class M>
    void Operation(const char*, M) {}
    Json out = Json::object();

private:
    SaveContext& ctx_;
};

// Each field goes to its own codec, which may come back here for a nested record, with the path
// growing by one field name per level.
template <Reflectable T>
struct FieldCodec<T> {
    static void Load(const Json& j, T& v, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) return ctx.Error(path, "expected an object, got " + JsonTypeName(j));
        LoadVisitor lv(j, ctx, path);
        v.Reflect(lv);
        lv.ReportUnknown("record");
    }
    static Json Save(const T& v, SaveContext& sc) {
        SaveVisitor sv(sc);
        // Field takes a T&, so Reflect has to run on a non-const object; the Save codecs only read
        // through it.
        const_cast<T&>(v).Reflect(sv);
        return sv.out;
    }
};

template <Asset T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Load(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) return ctx.Error(path, "expected an asset path or null, got " + JsonTypeName(j));
        std::string err;
        // Assets load at once, not in a fixup, so a missing one is reported together with the
        // field that names it. v takes the new asset only on success.
        auto a = T::Load(j.get<std::string>(), err);
        if (!a) return ctx.Error(path, err.empty() ? "cannot load asset " + j.get<std::string>() : err);
        v = std::move(a);
    }
    static Json Save(const std::shared_ptr<T>& v, SaveContext&) { return v ? Json(v->Path()) : Json(nullptr); }
};

// References: null or { "ref": "/Path/To/Object", "component": "TypeName" }.
std::string ObjectPathForSave(const GameObject* g);
// When ok stays false the Ref codec stops without a message of its own. An empty component means
// that the field's type picks the component.
void ParseRefJson(const Json& j, LoadContext& ctx, const std::string& path, bool& ok, std::string& target,
                  std::string& component);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        bool ok = false;
        std::string target, comp;
        ParseRefJson(j, ctx, path, ok, target, comp);
        if (!ok) return;
        // Only queued, since the target may stand later in the file. The lambda refers to the
        // field itself, so its owner must neither move nor die before RunFixups. The strings, base
        // and location are copied because the context has changed by then.
        ctx.fixups.push_back([&v, target, comp, base = ctx.base, where = ctx.Where(path)](LoadContext& c) {
            GameObject* g = c.resolve ? c.resolve(target, base) : nullptr;
            if (!g) return c.ErrorAt(where, "reference to \"" + target + "\" does not resolve");
            if constexpr (std::is_same_v<T, GameObject>) {
                v = g;
            } else if constexpr (std::is_same_v<T, Transform>) {
                v = g->transform();
            } else {
                T* t = nullptr;
                if (comp.empty()) {
                    t = g->GetComponent<T>();
                } else {
                    // Looked up by name first and checked against T second, so a missing component
                    // and one of the wrong type get different messages.
                    Component* found = g->GetComponent(comp);
                    if (!found) return c.ErrorAt(where, "\"" + target + "\" has no component " + comp);
                    t = dynamic_cast<T*>(found);
                    if (!t) return c.ErrorAt(where, comp + " is not a " + TypeNameOf(typeid(T)));
                }
                if (!t) return c.ErrorAt(where, "\"" + target + "\" has no component " + TypeNameOf(typeid(T)));
                v = t;
            }
        });
    }
    // A reference whose Get gives null is saved as null, which loads back as a reset. Transform
    // gets no "component" key, because the load side takes it straight from the object.
    static Json Save(const Ref<T>& v, SaveContext&) {
        T* t = v.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return Json{{"ref", ObjectPathForSave(t)}};
        } else {
            Json r{{"ref", ObjectPathForSave(t->gameObject())}};
            if constexpr (!std::is_same_v<T, Transform>) r["component"] = t->TypeName();
            return r;
        }
    }
};

// Events: the persistent calls bound in scene files.
void LoadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, LoadContext& ctx, const std::string& path,
                         ArgKind eventValueKind);
Json SavePersistentCalls(const std::vector<PersistentCall>& calls);

template <class... A>
struct FieldCodec<EventT<A...>> {
    // The else keeps ArgKindOf from being instantiated with an empty pack for an event without
    // arguments.
    static constexpr ArgKind ValueKind() {
        if constexpr (sizeof...(A) == 0) return ArgKind::None;
        else return ArgKindOf<A...>();
    }
    // Only the persistent list goes to and from JSON. The value kind is handed over so that the
    // calls can be judged against what the event passes.
    static void Load(const Json& j, EventT<A...>& v, LoadContext& ctx, const std::string& path) {
        LoadPersistentCalls(j, v.persistent, ctx, path, ValueKind());
    }
    static Json Save(const EventT<A...>& v, SaveContext&) { return SavePersistentCalls(v.persistent); }
};

}  // namespace sc
