/*
 * Converts a saved game between the GameData record, JSON and the nrbf object graph that stands
 * for the binary file. Schema constants describe the classes and their fields; the JSON check,
 * Builder and Reader walk them, so the three agree on names, kinds and nulls. JSON is checked
 * before it is built into a graph or a record, and a graph is checked while it becomes JSON or
 * before it becomes a record. Encode and Decode go through GameDataLayout, and Decode falls back
 * to the general reader when that one declines. Errors found here are thrown as GameDataError with
 * the path of the field.
 */
#include "game/state/GameDataFormat.h"

#include <limits>
#include <map>
#include <memory>

#include "engine/nrbf/GraphBuilder.h"
#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"
#include "game/state/GameDataLayout.h"

namespace sc {
namespace {

using Json = GameDataFormat::Json;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

// ---- the shape of the record, once ---------------------------------------------------------

struct Schema;
// Record and Array values may be null, and so may an array's elements; Bool and Int32 values may
// not.
enum class Kind { Bool, Int32, Record, Array };
// For an Array, schema describes one element and not the array. The walks follow it without a
// test, so Record and Array entries must set it.
struct Field {
    const char* name;
    Kind kind;
    const Schema* schema = nullptr;  // Record and Array
};
// cls is the class name written to the graph and compared when reading. The order of fields is the
// order in which Builder writes the members.
struct Schema {
    const char* cls;
    std::vector<Field> fields;
};

const Schema kChapters{"Chapters", {{"isUnlock", Kind::Bool}, {"unlockLevels", Kind::Int32}}};
const Schema kPlayerBike{"PlayerBike", {{"isUnlock", Kind::Bool}}};
const Schema kPlayerGun{"PlayerGun", {{"isUnlock", Kind::Bool}, {"Ammo", Kind::Int32}}};
const Schema kCharacter{"Character", {{"isUnlock", Kind::Bool}}};
const Schema kDateAndTime{"DateAndTime",
                          {{"year", Kind::Int32}, {"month", Kind::Int32}, {"day", Kind::Int32},
                           {"hour", Kind::Int32}, {"minute", Kind::Int32}, {"second", Kind::Int32}}};
// The order matters in two more places: Builder::Build lists the record's values in it by hand,
// and Reader::Data picks the arrays by their index here. Adding or moving a field means changing
// both, as well as ToJson and FromJson.
const Schema kGameData{"GameData",
                       {{"isFirstTime", Kind::Bool},
                        {"isConsentAccept", Kind::Bool},
                        {"isUnlimitedAmmo", Kind::Bool},
                        {"coins", Kind::Int32},
                        {"chapters", Kind::Array, &kChapters},
                        {"continuesDaysPlaying", Kind::Int32},
                        {"Bikes", Kind::Array, &kPlayerBike},
                        {"Guns", Kind::Array, &kPlayerGun},
                        {"oldDate", Kind::Record, &kDateAndTime},
                        {"character", Kind::Array, &kCharacter}}};

// Keeps messages short: text over 40 characters is cut to 37 plus three dots, 40 in all.
std::string Describe(const Json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Gives messages such as "Guns[2].Ammo: expected an Int32". It does not return, so callers use the
// value right after their test.
[[noreturn]] void Fail(const std::string& path, const std::string& why) { throw GameDataError(path + ": " + why); }

// ---- JSON check ----------------------------------------------------------------------------

void CheckRecord(const Json& j, const Schema& s, const std::string& path);

void CheckValue(const Json& j, const Field& f, const std::string& path) {
    switch (f.kind) {
    case Kind::Bool:
        if (!j.is_boolean()) Fail(path, "expected true or false, got " + Describe(j));
        return;
    case Kind::Int32: {
        // A number with a fraction part, even 1.0, is a float in JSON and is refused.
        if (!j.is_number_integer()) Fail(path, "expected a whole number, got " + Describe(j));
        // Unsigned numbers are compared as 64-bit unsigned, because one above the signed range
        // would turn negative if read as int64 and could pass for small. So 2147483647 fits,
        // 2147483648 does not, and -2147483648 does.
        const bool fits = j.is_number_unsigned()
                              ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                              : j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) Fail(path, "the number " + Describe(j) + " does not fit in 32 bits");
        return;
    }
    case Kind::Record:
        if (!j.is_null()) CheckRecord(j, *f.schema, path);
        return;
    case Kind::Array:
        if (j.is_null()) return;
        if (!j.is_array()) Fail(path, "expected an array or null, got " + Describe(j));
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_null()) CheckRecord(j[i], *f.schema, path + "[" + std::to_string(i) + "]");
        return;
    }
}

// Strict both ways: no unknown keys and no missing fields. Unknown keys are looked for first, so a
// misspelt "coin" is reported by that name and not as a missing "coins".
void CheckRecord(const Json& j, const Schema& s, const std::string& path) {
    if (!j.is_object()) Fail(path, std::string("expected a ") + s.cls + " object, got " + Describe(j));
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const Field& f : s.fields) known = known || key == f.name;
        if (!known) Fail(path, "\"" + key + "\" is not a field of " + s.cls);
    }
    for (const Field& f : s.fields) {
        auto it = j.find(f.name);
        // The root's path is empty, so its fields read "coins" and not ".coins"; deeper ones read
        // like "oldDate.year".
        const std::string at = path.empty() ? f.name : path + "." + f.name;
        if (it == j.end()) Fail(at, std::string("missing (") + s.cls + " needs every field)");
        CheckValue(*it, f, at);
    }
}

// ---- JSON or record to graph ---------------------------------------------------------------

class Builder {
public:
    Builder() : lib_(b_.AddLibrary(GameDataFormat::kLibraryName)) {}

    nrbf::Document Build(const Json& j) { return b_.Build(Record(j, kGameData)); }

    // The same graph straight from the record, without going through JSON.
    nrbf::Document Build(const GameData& d) {
        // Adds n records and the array that refers to them, and returns the reference. member(i)
        // must give the values in the order of the schema's fields, since nothing here matches
        // them by name.
        auto items = [&](const Schema& s, std::size_t n, auto&& member) {
            nrbf::ArrayObject a;
            a.lengths = {static_cast<std::int32_t>(n)};
            a.elementType = TypeInfo::Class(s.cls, lib_);
            a.elements.reserve(n);
            for (std::size_t i = 0; i < n; ++i) a.elements.push_back(Value::Ref(b_.AddClass(Info(s), member(i))));
            return Value::Ref(b_.AddArray(std::move(a)));
        };
        const DateAndTime& t = d.oldDate;
        // The date joins the graph early but goes into m at its own place, between Guns and
        // character. The position in m alone decides which field a value belongs to.
        const Value date = Value::Ref(b_.AddClass(
            Info(kDateAndTime), {Value::Int32(t.year), Value::Int32(t.month), Value::Int32(t.day), Value::Int32(t.hour),
                                 Value::Int32(t.minute), Value::Int32(t.second)}));
        std::vector<Value> m;
        m.reserve(kGameData.fields.size());
        m.push_back(Value::Bool(d.isFirstTime));
        m.push_back(Value::Bool(d.isConsentAccept));
        m.push_back(Value::Bool(d.isUnlimitedAmmo));
        m.push_back(Value::Int32(d.coins));
        m.push_back(items(kChapters, d.chapters.size(), [&](std::size_t i) {
            return std::vector<Value>{Value::Bool(d.chapters[i].isUnlock), Value::Int32(d.chapters[i].unlockLevels)};
        }));
        m.push_back(Value::Int32(d.continuesDaysPlaying));
        m.push_back(items(kPlayerBike, d.Bikes.size(),
                          [&](std::size_t i) { return std::vector<Value>{Value::Bool(d.Bikes[i].isUnlock)}; }));
        m.push_back(items(kPlayerGun, d.Guns.size(), [&](std::size_t i) {
            return std::vector<Value>{Value::Bool(d.Guns[i].isUnlock), Value::Int32(d.Guns[i].Ammo)};
        }));
        m.push_back(date);
        m.push_back(items(kCharacter, d.character.size(),
                          [&](std::size_t i) { return std::vector<Value>{Value::Bool(d.character[i].isUnlock)}; }));
        // The root is added last because its members hold the ids of the objects added before it.
        return b_.Build(b_.AddClass(Info(kGameData), std::move(m)));
    }

private:
    // Makes the class description once for each schema, and all objects of that class share it. An
    // array field is typed by its element's class name plus brackets, so chapters becomes
    // "Chapters[]".
    std::shared_ptr<const nrbf::ClassInfo> Info(const Schema& s) {
        auto& info = infos_[&s];
        if (info) return info;
        auto c = std::make_shared<nrbf::ClassInfo>();
        c->name = s.cls;
        c->libraryId = lib_;
        for (const Field& f : s.fields) {
            c->memberNames.emplace_back(f.name);
            switch (f.kind) {
            case Kind::Bool: c->memberTypes.push_back(TypeInfo::Primitive(PrimitiveType::Boolean)); break;
            case Kind::Int32: c->memberTypes.push_back(TypeInfo::Primitive(PrimitiveType::Int32)); break;
            case Kind::Record: c->memberTypes.push_back(TypeInfo::Class(f.schema->cls, lib_)); break;
            case Kind::Array: c->memberTypes.push_back(TypeInfo::Class(std::string(f.schema->cls) + "[]", lib_)); break;
            }
        }
        info = c;
        return info;
    }

    // Adds nested objects first, then this one, and returns its id for the parent to refer to.
    std::int32_t Record(const Json& j, const Schema& s) {
        std::vector<Value> members;
        members.reserve(s.fields.size());
        for (const Field& f : s.fields) {
            const Json& v = j.at(f.name);
            switch (f.kind) {
            case Kind::Bool: members.push_back(Value::Bool(v.get<bool>())); break;
            case Kind::Int32: members.push_back(Value::Int32(v.get<std::int32_t>())); break;
            // A null stays a null in the graph and is not replaced by a default date, so JSON
            // taken from a file can be written back with its nulls.
            case Kind::Record: members.push_back(v.is_null() ? Value::Null() : Value::Ref(Record(v, *f.schema))); break;
            case Kind::Array: members.push_back(v.is_null() ? Value::Null() : Value::Ref(Array(v, *f.schema))); break;
            }
        }
        return b_.AddClass(Info(s), std::move(members));
    }

    // Null elements count towards the length and keep their place, so later items do not move to
    // another index.
    std::int32_t Array(const Json& j, const Schema& s) {
        nrbf::ArrayObject a;
        a.lengths = {static_cast<std::int32_t>(j.size())};
        a.elementType = TypeInfo::Class(s.cls, lib_);
        a.elements.reserve(j.size());
        for (const Json& e : j) a.elements.push_back(e.is_null() ? Value::Null() : Value::Ref(Record(e, s)));
        return b_.AddArray(std::move(a));
    }

    // Must be declared before lib_: members are initialised in this order, and lib_ is got by
    // calling b_.
    nrbf::GraphBuilder b_;
    std::int32_t lib_;
    // Keyed by the schema's address, so callers must pass the constants themselves; a copy would
    // get a second description of the same class.
    std::map<const Schema*, std::shared_ptr<const nrbf::ClassInfo>> infos_;
};

// ---- graph to JSON or record ---------------------------------------------------------------

class Reader {
public:
    // Keeps a reference to the document, which must outlive the reader.
    explicit Reader(const nrbf::Document& d) : d_(d) {}

    Json Root() { return Record(RootObject(), kGameData, ""); }

    // Straight into the record: nulls become locked items and the date 0001-01-01.
    GameData Data() {
        const nrbf::Object& root = RootObject();
        // The whole record is checked before a value is read, because Bool, Int and Items below
        // follow members and references without testing them.
        Check(root, kGameData, "");
        const nrbf::ClassObject& o = root.cls;
        GameData d;
        d.isFirstTime = Bool(o, "isFirstTime");
        d.isConsentAccept = Bool(o, "isConsentAccept");
        d.isUnlimitedAmmo = Bool(o, "isUnlimitedAmmo");
        d.coins = Int(o, "coins");
        // 4, 6, 7 and 9 are the places of chapters, Bikes, Guns and character in kGameData,
        // counted from 0.
        d.chapters = Items<Chapters>(o, kGameData.fields[4], [&](const nrbf::ClassObject& c) {
            return Chapters{Bool(c, "isUnlock"), Int(c, "unlockLevels")};
        });
        d.continuesDaysPlaying = Int(o, "continuesDaysPlaying");
        d.Bikes = Items<PlayerBike>(o, kGameData.fields[6], [&](const nrbf::ClassObject& c) { return PlayerBike{Bool(c, "isUnlock")}; });
        d.Guns = Items<PlayerGun>(o, kGameData.fields[7], [&](const nrbf::ClassObject& c) {
            return PlayerGun{Bool(c, "isUnlock"), Int(c, "Ammo")};
        });
        const Value& date = *o.Member("oldDate");
        // With a null date d.oldDate keeps the defaults of DateAndTime.
        if (!date.IsNull()) {
            const nrbf::ClassObject& t = d_.Find(date.id())->cls;
            d.oldDate = {Int(t, "year"), Int(t, "month"), Int(t, "day"), Int(t, "hour"), Int(t, "minute"), Int(t, "second")};
        }
        d.character = Items<Character>(o, kGameData.fields[9], [&](const nrbf::ClassObject& c) { return Character{Bool(c, "isUnlock")}; });
        return d;
    }

private:
    const nrbf::Object& RootObject() {
        // A missing root and an array are told apart from a class object with another name, whose
        // name goes into the message.
        const nrbf::Object* root = d_.Find(d_.rootId);
        if (!root || root->isArray) Fail("save file", "the root object is not a class object, so this is not a saved game");
        if (root->cls.info->name != kGameData.cls)
            Fail("save file", "the root object is a \"" + root->cls.info->name + "\", not a GameData");
        return *root;
    }

    // Validates like Record, building nothing.
    void Check(const nrbf::Object& o, const Schema& s, const std::string& path) {
        // isArray is tested before the class name is read, since an array has no class name to
        // compare.
        if (o.isArray || o.cls.info->name != s.cls)
            Fail(path.empty() ? "save file" : path, std::string("expected a ") + s.cls + " record, found " +
                                                        (o.isArray ? std::string("an array") : "a " + o.cls.info->name));
        // Members are looked up by name, so their order in the file does not matter, and extra
        // members are passed over; the JSON check is stricter there.
        for (const Field& f : s.fields) {
            const Value* v = o.cls.Member(f.name);
            if (!v) Fail(At(path, f.name), std::string("missing from the ") + s.cls + " record");
            switch (f.kind) {
            case Kind::Bool:
                if (!v->IsPrimitive() || v->type() != PrimitiveType::Boolean) Fail(At(path, f.name), "expected a Boolean");
                break;
            case Kind::Int32:
                if (!v->IsPrimitive() || v->type() != PrimitiveType::Int32) Fail(At(path, f.name), "expected an Int32");
                break;
            case Kind::Record:
                if (v->IsNull()) break;
                if (!v->IsReference()) Fail(At(path, f.name), std::string("expected a ") + f.schema->cls + " object or null");
                // The walk follows the schema and not the graph. The nested records hold Bool and
                // Int32 fields alone, so objects that refer to each other in a ring cannot keep it
                // going.
                Check(Target(*v, At(path, f.name)), *f.schema, At(path, f.name));
                break;
            case Kind::Array: {
                if (v->IsNull()) break;
                if (!v->IsReference()) Fail(At(path, f.name), "expected an array or null");
                const nrbf::Object& a = Target(*v, At(path, f.name));
                // lengths has one entry for each dimension, so a size other than 1 is not a plain
                // list.
                if (!a.isArray || a.array.lengths.size() != 1) Fail(At(path, f.name), "expected a one-dimensional array");
                for (std::size_t i = 0; i < a.array.elements.size(); ++i) {
                    const Value& e = a.array.elements[i];
                    const std::string at = At(path, f.name) + "[" + std::to_string(i) + "]";
                    if (e.IsNull()) continue;
                    if (!e.IsReference()) Fail(at, std::string("expected a ") + f.schema->cls + " object or null");
                    Check(Target(e, at), *f.schema, at);
                }
                break;
            }
            }
        }
    }

    static std::string At(const std::string& path, const char* field) { return path.empty() ? field : path + "." + field; }

    // Only after Check: the members are there and of their types.
    static bool Bool(const nrbf::ClassObject& o, const char* f) { return o.Member(f)->AsBool(); }
    // Check has let only Int32 values through, so the cast loses nothing.
    static std::int32_t Int(const nrbf::ClassObject& o, const char* f) { return static_cast<std::int32_t>(o.Member(f)->AsInt()); }
    template <class T, class F>
    std::vector<T> Items(const nrbf::ClassObject& o, const Field& f, F&& make) {
        std::vector<T> out;
        const Value& v = *o.Member(f.name);
        // A null array is read as an empty list.
        if (v.IsNull()) return out;
        const nrbf::ArrayObject& a = d_.Find(v.id())->array;
        out.reserve(a.elements.size());
        // A null element becomes a default T instead of being skipped, which keeps the later items
        // at their index. An object that several elements refer to is copied for each of them.
        for (const Value& e : a.elements) out.push_back(e.IsNull() ? T{} : make(d_.Find(e.id())->cls));
        return out;
    }

    // Finds the object behind a reference, or fails with the path of the field holding it when the
    // id leads nowhere.
    const nrbf::Object& Target(const Value& v, const std::string& path) {
        const nrbf::Object* o = d_.Find(v.id());
        if (!o) Fail(path, "refers to object " + std::to_string(v.id()) + ", which is not an object of the file");
        return *o;
    }

    Json Record(const nrbf::Object& o, const Schema& s, const std::string& path) {
        if (o.isArray || o.cls.info->name != s.cls)
            Fail(path.empty() ? "save file" : path, std::string("expected a ") + s.cls + " record, found " +
                                                        (o.isArray ? std::string("an array") : "a " + o.cls.info->name));
        // The root counts as 1 and a chapter, bike, gun, date or character as 2, so kGameData
        // stays under the limit. Fail leaves depth_ raised, but the exception also ends this
        // reader's work.
        if (++depth_ > 4) Fail(path, "records nest deeper than a GameData can");
        Json j = Json::object();
        for (const Field& f : s.fields) {
            const std::string at = path.empty() ? f.name : path + "." + f.name;
            const Value* v = o.cls.Member(f.name);
            if (!v) Fail(at, std::string("missing from the ") + s.cls + " record");
            j[f.name] = Member(*v, f, at);
        }
        --depth_;
        return j;
    }

    // Turns one value into JSON, testing its type on the way. Nulls stay null here, unlike in
    // Data, so the JSON still shows what the file held.
    Json Member(const Value& v, const Field& f, const std::string& path) {
        switch (f.kind) {
        case Kind::Bool:
            if (!v.IsPrimitive() || v.type() != PrimitiveType::Boolean) Fail(path, "expected a Boolean");
            return v.AsBool();
        case Kind::Int32:
            if (!v.IsPrimitive() || v.type() != PrimitiveType::Int32) Fail(path, "expected an Int32");
            return static_cast<std::int32_t>(v.AsInt());
        case Kind::Record:
            if (v.IsNull()) return nullptr;
            if (!v.IsReference()) Fail(path, std::string("expected a ") + f.schema->cls + " object or null");
            return Record(Target(v, path), *f.schema, path);
        case Kind::Array: {
            if (v.IsNull()) return nullptr;
            if (!v.IsReference()) Fail(path, "expected an array or null");
            const nrbf::Object& a = Target(v, path);
            if (!a.isArray || a.array.lengths.size() != 1) Fail(path, "expected a one-dimensional array");
            Json arr = Json::array();
            for (std::size_t i = 0; i < a.array.elements.size(); ++i) {
                const Value& e = a.array.elements[i];
                const std::string at = path + "[" + std::to_string(i) + "]";
                if (e.IsNull()) arr.push_back(nullptr);
                else if (e.IsReference()) arr.push_back(Record(Target(e, at), *f.schema, at));
                else Fail(at, std::string("expected a ") + f.schema->cls + " object or null");
            }
            return arr;
        }
        }
        // Not reached for the four kinds, whose cases return or throw.
        return nullptr;
    }

    const nrbf::Document& d_;
    int depth_ = 0;
};

// The JSON twin of Reader::Items, with the same rule for nulls. make reads its fields without
// testing, so the JSON must have passed Check.
template <class T, class F>
std::vector<T> Items(const Json& j, F&& make) {
    std::vector<T> out;
    if (j.is_null()) return out;
    out.reserve(j.size());
    for (const Json& e : j) out.push_back(e.is_null() ? T{} : make(e));
    return out;
}

}  // namespace

void GameDataFormat::Check(const Json& json) { CheckRecord(json, kGameData, ""); }

nrbf::Document GameDataFormat::ToDocument(const Json& json) {
    // Without this, a missing field would surface as the JSON library's own exception, and a
    // number too large for 32 bits would be cut down without a word.
    Check(json);
    return Builder().Build(json);
}

GameDataFormat::Json GameDataFormat::FromDocument(const nrbf::Document& doc) { return Reader(doc).Root(); }

GameDataFormat::Json GameDataFormat::DecodeJson(std::span<const std::uint8_t> bytes) {
    return FromDocument(nrbf::NrbfReader::Read(bytes));
}

// Goes through the graph and not through GameDataLayout, because JSON may hold nulls and a
// GameData cannot.
std::vector<std::uint8_t> GameDataFormat::EncodeJson(const Json& json) { return nrbf::NrbfWriter::Write(ToDocument(json)); }

std::vector<std::uint8_t> GameDataFormat::Encode(const GameData& data) {
    // The record's shape is fixed: written straight from the data, byte for byte what the graph
    // writer below would write (tests hold the two together).
    std::vector<std::uint8_t> out;
    GameDataLayout::Encode(data, out);
    return out;
}

GameData GameDataFormat::Decode(std::span<const std::uint8_t> bytes) {
    GameData data;
    // When this returns false, data is dropped and the general reader starts again from the bytes
    // with a record of its own.
    if (GameDataLayout::TryDecode(bytes, data)) return data;
    // Another writer's file (another library name, nulls, shared items) or a damaged one: the
    // general reader takes it or says what is wrong.
    const nrbf::Document doc = nrbf::NrbfReader::Read(bytes);
    // doc has a name so that it lives as long as the Reader that refers to it.
    return Reader(doc).Data();
}

// Writes every field and no nulls, so the result passes Check and FromJson gives back an equal
// record.
GameDataFormat::Json GameDataFormat::ToJson(const GameData& d) {
    Json j = Json::object();
    j["isFirstTime"] = d.isFirstTime;
    j["isConsentAccept"] = d.isConsentAccept;
    j["isUnlimitedAmmo"] = d.isUnlimitedAmmo;
    j["coins"] = d.coins;
    // Set before the loop, so that an empty list is written as [] and the key is there for Check
    // to find.
    j["chapters"] = Json::array();
    for (const auto& c : d.chapters) j["chapters"].push_back({{"isUnlock", c.isUnlock}, {"unlockLevels", c.unlockLevels}});
    j["continuesDaysPlaying"] = d.continuesDaysPlaying;
    j["Bikes"] = Json::array();
    // Both pairs of braces are needed: the outer makes the object, the inner its key and value.
    // With a single pair the list would get a two-element array.
    for (const auto& b : d.Bikes) j["Bikes"].push_back({{"isUnlock", b.isUnlock}});
    j["Guns"] = Json::array();
    for (const auto& g : d.Guns) j["Guns"].push_back({{"isUnlock", g.isUnlock}, {"Ammo", g.Ammo}});
    const DateAndTime& t = d.oldDate;
    j["oldDate"] = {{"year", t.year}, {"month", t.month}, {"day", t.day}, {"hour", t.hour}, {"minute", t.minute}, {"second", t.second}};
    j["character"] = Json::array();
    for (const auto& c : d.character) j["character"].push_back({{"isUnlock", c.isUnlock}});
    return j;
}

GameData GameDataFormat::FromJson(const Json& j) {
    // Has to come first: the lines below index fields directly, and on a const JSON object a key
    // that is not there is undefined behaviour.
    Check(j);
    GameData d;
    d.isFirstTime = j["isFirstTime"].get<bool>();
    d.isConsentAccept = j["isConsentAccept"].get<bool>();
    d.isUnlimitedAmmo = j["isUnlimitedAmmo"].get<bool>();
    d.coins = j["coins"].get<std::int32_t>();
    d.chapters = Items<Chapters>(j["chapters"], [](const Json& e) {
        return Chapters{e["isUnlock"].get<bool>(), e["unlockLevels"].get<std::int32_t>()};
    });
    d.continuesDaysPlaying = j["continuesDaysPlaying"].get<std::int32_t>();
    d.Bikes = Items<PlayerBike>(j["Bikes"], [](const Json& e) { return PlayerBike{e["isUnlock"].get<bool>()}; });
    d.Guns = Items<PlayerGun>(j["Guns"], [](const Json& e) {
        return PlayerGun{e["isUnlock"].get<bool>(), e["Ammo"].get<std::int32_t>()};
    });
    const Json& t = j["oldDate"];
    // A null date is left at the default, as Reader::Data does, so both ways of reading give the
    // same record.
    if (!t.is_null())
        d.oldDate = {t["year"].get<std::int32_t>(), t["month"].get<std::int32_t>(), t["day"].get<std::int32_t>(),
                     t["hour"].get<std::int32_t>(), t["minute"].get<std::int32_t>(), t["second"].get<std::int32_t>()};
    d.character = Items<Character>(j["character"], [](const Json& e) { return Character{e["isUnlock"].get<bool>()}; });
    return d;
}

}  // namespace sc
