/*
 * Turns a Document back into a byte stream: the header, each object as a top-level record in
 * document order, the strings that no object wrote, and the end record. What was already written
 * decides the form of what follows: a class layout is spelled out once and then named by id, a
 * string is written inline once and then referenced, and a library is declared just ahead of the
 * first record that needs it. Objects are never nested in each other; members and elements point
 * to them by reference. A document that contradicts itself throws std::invalid_argument.
 */
#include "engine/nrbf/NrbfWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace sc::nrbf {
namespace {

// Holds the output and the record of what was already written for one run. Run moves the buffer
// out, so an Emitter is used once.
class Emitter {
public:
    explicit Emitter(const Document& doc) : doc_(doc) { out_.reserve(1024); }

    std::vector<std::uint8_t> Run() {
        U8(RecordType::SerializedStreamHeader);
        I32(doc_.rootId);
        I32(doc_.headerId);
        I32(doc_.majorVersion);
        I32(doc_.minorVersion);
        for (const Object& o : doc_.objects) {
            if (o.isArray) Array(o);
            else Class(o);
        }
        // Strings that stood as records of their own (a string root, or one only referenced):
        // no member carries them inline, so they go out on their own, in id order.
        std::vector<std::int32_t> alone;
        // This must come after the object loop, because only then does written_strings_ show which
        // strings were carried inline.
        for (const auto& [id, text] : doc_.strings)
            if (!written_strings_.count(id)) alone.push_back(id);
        // Sorting makes the output the same for the same document, whatever order the string table
        // is walked in.
        std::sort(alone.begin(), alone.end());
        for (std::int32_t id : alone) {
            U8(RecordType::BinaryObjectString);
            I32(id);
            String(doc_.strings.at(id));
        }
        U8(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    [[noreturn]] static void Fail(const std::string& why) { throw std::invalid_argument("cannot write save stream: " + why); }

    void Byte(std::uint8_t b) { out_.push_back(b); }
    void U8(RecordType r) { Byte(static_cast<std::uint8_t>(r)); }
    // Appends the bytes of v as they lie in memory, which gives the little-endian order of the
    // format on a little-endian machine. The argument's type sets how many bytes go out, so the
    // casts at the call sites are part of the layout.
    template <class T>
    void Raw(T v) {
        const std::size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }
    void I32(std::int32_t v) { Raw(v); }

    void String(const std::string& s) {
        if (s.size() > 0x7fffffffu) Fail("a string longer than 2 GiB");
        auto n = static_cast<std::uint32_t>(s.size());
        // Writes seven bits at a time, lowest first, with the top bit set while more follow: 300
        // gives AC 02. The test stands at the end so that an empty string still writes its single
        // zero byte.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    void Library(std::int32_t id) {
        // Id 0 stands for a class without a library. An id already written is skipped, since the
        // reader refuses a library declared twice.
        if (id == 0 || written_libraries_.count(id)) return;
        auto it = doc_.libraries.find(id);
        if (it == doc_.libraries.end()) Fail("library " + std::to_string(id) + " is not declared");
        U8(RecordType::BinaryLibrary);
        I32(id);
        String(it->second);
        written_libraries_.insert(id);
    }

    // Only the Class kind names a library. It has to be declared before the record that holds the
    // type begins, as a library record cannot stand in the middle of another.
    void TypeLibraries(const TypeInfo& t) {
        if (t.binaryType == BinaryType::Class) Library(t.libraryId);
    }

    void AdditionalInfo(const TypeInfo& t) {
        switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(t.primitive)); break;
        case BinaryType::SystemClass: String(t.className); break;
        case BinaryType::Class:
            String(t.className);
            I32(t.libraryId);
            break;
        default: break;
        }
    }

    // Writes the bare value without a record type. The layout follows the declared type t and not
    // the type kept in the value, because the reader has only the declared type to go by.
    void Primitive(PrimitiveType t, const Value& v) {
        if (!v.IsPrimitive()) Fail("a " + std::string(PrimitiveName(t)) + " member holds no primitive value");
        switch (t) {
        case PrimitiveType::Boolean: Byte(v.AsInt() ? 1 : 0); break;
        case PrimitiveType::Byte: Raw(static_cast<std::uint8_t>(v.AsUInt())); break;
        case PrimitiveType::SByte: Raw(static_cast<std::int8_t>(v.AsInt())); break;
        case PrimitiveType::Int16: Raw(static_cast<std::int16_t>(v.AsInt())); break;
        case PrimitiveType::UInt16: Raw(static_cast<std::uint16_t>(v.AsUInt())); break;
        case PrimitiveType::Int32: Raw(static_cast<std::int32_t>(v.AsInt())); break;
        case PrimitiveType::UInt32: Raw(static_cast<std::uint32_t>(v.AsUInt())); break;
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: Raw(v.AsInt()); break;
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime: Raw(v.AsUInt()); break;
        // The value is held as a double; without the cast eight bytes would go out where the
        // reader takes four.
        case PrimitiveType::Single: Raw(static_cast<float>(v.AsReal())); break;
        case PrimitiveType::Double: Raw(v.AsReal()); break;
        case PrimitiveType::Char: Utf8(static_cast<std::uint32_t>(v.AsUInt())); break;
        case PrimitiveType::Decimal:
            // A Decimal value holds an index into the document's texts, so the index is checked
            // before it is used.
            if (v.AsUInt() >= doc_.texts.size()) Fail("a Decimal without its text");
            String(doc_.texts[v.AsUInt()]);
            break;
        default: Fail("a member of primitive type " + std::string(PrimitiveName(t)));
        }
    }

    // Picks the shortest form for the code point, the reverse of the reader's Utf8Char. For
    // example 0xE9 takes two bytes: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
    void Utf8(std::uint32_t cp) {
        if (cp < 0x80) Byte(static_cast<std::uint8_t>(cp));
        else if (cp < 0x800) { Byte(static_cast<std::uint8_t>(0xc0 | (cp >> 6))); Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3f))); }
        else if (cp < 0x10000) {
            Byte(static_cast<std::uint8_t>(0xe0 | (cp >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3f)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
        } else {
            Byte(static_cast<std::uint8_t>(0xf0 | (cp >> 18)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3f)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3f)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
        }
    }

    // A value written as a record of its own (non-primitive member or array element).
    void RecordValue(const Value& v) {
        switch (v.kind()) {
        case Value::Kind::Null: U8(RecordType::ObjectNull); break;
        case Value::Kind::Reference:
            U8(RecordType::MemberReference);
            I32(v.id());
            break;
        case Value::Kind::String: {
            // The text may go out only once under its id; a second full record would reuse the id,
            // which the reader refuses.
            if (written_strings_.count(v.id())) {
                U8(RecordType::MemberReference);
                I32(v.id());
                break;
            }
            auto it = doc_.strings.find(v.id());
            if (it == doc_.strings.end()) Fail("string " + std::to_string(v.id()) + " has no text");
            U8(RecordType::BinaryObjectString);
            I32(v.id());
            String(it->second);
            written_strings_.insert(v.id());
            break;
        }
        case Value::Kind::Primitive:
            U8(RecordType::MemberPrimitiveTyped);
            // A boxed value has no declared type to lean on, so its own type code goes in front of
            // it.
            Byte(static_cast<std::uint8_t>(v.type()));
            Primitive(v.type(), v);
            break;
        }
    }

    void Class(const Object& o) {
        const ClassInfo* info = o.cls.info.get();
        if (!info) Fail("object " + std::to_string(o.id) + " has no class");
        if (o.cls.members.size() != info->memberNames.size()) Fail("object " + std::to_string(o.id) + " does not match its class " + info->name);
        // A class with members but no types is written in the untyped form. One without members
        // has no types to lack, so it counts as typed.
        const bool typed = !info->memberTypes.empty() || info->memberNames.empty();
        if (typed && info->memberTypes.size() != info->memberNames.size()) Fail("class " + info->name + " has names and types of different counts");

        // Reuse metadata only for the very same class: two classes may share a name.
        auto& known = metadata_[std::make_pair(info->name, info->libraryId)];
        // Points into the list held by `known`, so it may be used only as long as that list is not
        // changed; entries are added only in the branch where nothing was found.
        const std::int32_t* seen = nullptr;
        // The same pointer is a quick match; otherwise names and types are compared, so equal
        // layouts held in separate ClassInfo objects still share one description.
        for (const auto& [other, id] : known)
            if (other == info || (other->memberNames == info->memberNames && other->memberTypes == info->memberTypes))
                seen = &id;
        if (seen) {
            U8(RecordType::ClassWithId);
            I32(o.id);
            I32(*seen);
        } else {
            // Libraries of the class and of its member types must be out before the class record
            // starts, because the reader checks each library id as soon as it meets it.
            Library(info->libraryId);
            for (const TypeInfo& t : info->memberTypes) TypeLibraries(t);
            const bool system = info->libraryId == 0;
            if (typed) U8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            else U8(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            I32(o.id);
            String(info->name);
            I32(static_cast<std::int32_t>(info->memberNames.size()));
            for (const std::string& n : info->memberNames) String(n);
            if (typed) {
                // All type codes go first and all additional infos after them, to match the two
                // passes of the reader.
                for (const TypeInfo& t : info->memberTypes) Byte(static_cast<std::uint8_t>(t.binaryType));
                for (const TypeInfo& t : info->memberTypes) AdditionalInfo(t);
            }
            if (!system) I32(info->libraryId);
            // Later objects of this class name this object's id as the source of the layout.
            known.emplace_back(info, o.id);
        }
        for (std::size_t i = 0; i < o.cls.members.size(); ++i) {
            const Value& v = o.cls.members[i];
            // Must make the same choice as the reader: a declared primitive is raw, anything else
            // is a record. A mismatch would shift every byte after it.
            if (typed && info->memberTypes[i].binaryType == BinaryType::Primitive)
                Primitive(info->memberTypes[i].primitive, v);
            else
                RecordValue(v);
        }
    }

    void Array(const Object& o) {
        const ArrayObject& a = o.array;
        std::uint64_t total = 1;
        // The lengths multiply up to the element count, so 3 by 4 needs 12 elements. A negative
        // length counts as 0, which then matches only an empty element list.
        for (std::int32_t len : a.lengths) total *= static_cast<std::uint64_t>(len < 0 ? 0 : len);
        if (a.lengths.empty() || total != a.elements.size()) Fail("array " + std::to_string(o.id) + " does not match its lengths");
        // Only a plain one-dimensional array can use the short records, which have no room for a
        // rank, an array kind or lower bounds.
        const bool single = a.arrayType == BinaryArrayType::Single && a.lengths.size() == 1;
        const BinaryType et = a.elementType.binaryType;
        if (single && et == BinaryType::Primitive) {
            U8(RecordType::ArraySinglePrimitive);
            I32(o.id);
            I32(a.lengths[0]);
            Byte(static_cast<std::uint8_t>(a.elementType.primitive));
            for (const Value& v : a.elements) Primitive(a.elementType.primitive, v);
            return;
        }
        if (single && (et == BinaryType::Object || et == BinaryType::String)) {
            U8(et == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
            I32(o.id);
            I32(a.lengths[0]);
        } else {
            TypeLibraries(a.elementType);
            U8(RecordType::BinaryArray);
            I32(o.id);
            Byte(static_cast<std::uint8_t>(a.arrayType));
            I32(static_cast<std::int32_t>(a.lengths.size()));
            for (std::int32_t len : a.lengths) I32(len);
            for (std::int32_t lb : a.lowerBounds) I32(lb);
            Byte(static_cast<std::uint8_t>(et));
            AdditionalInfo(a.elementType);
            // Primitive elements are packed raw here too, so they must not reach Elements, which
            // would put a record type before each one.
            if (et == BinaryType::Primitive) {
                for (const Value& v : a.elements) Primitive(a.elementType.primitive, v);
                return;
            }
        }
        Elements(a.elements);
    }

    // Joins neighbouring nulls into one record. A value, three nulls and a value give three
    // records, the middle one a run of 3.
    void Elements(const std::vector<Value>& elements) {
        for (std::size_t i = 0; i < elements.size();) {
            if (!elements[i].IsNull()) {
                RecordValue(elements[i]);
                ++i;
                continue;
            }
            std::size_t run = 1;
            while (i + run < elements.size() && elements[i + run].IsNull()) ++run;
            // One null takes a single byte, 2 to 255 take a type byte and a count byte, and from
            // 256 on the count no longer fits a byte and is written as an Int32.
            if (run == 1) {
                U8(RecordType::ObjectNull);
            } else if (run < 256) {
                U8(RecordType::ObjectNullMultiple256);
                Byte(static_cast<std::uint8_t>(run));
            } else {
                U8(RecordType::ObjectNullMultiple);
                I32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    // Only a reference, so the document must outlive the Emitter and stay unchanged while it runs.
    const Document& doc_;
    std::vector<std::uint8_t> out_;
    std::set<std::int32_t> written_libraries_;
    std::set<std::int32_t> written_strings_;
    // Layouts already written, under class name and library id, each with the id of the object
    // that carried it. The value is a list because classes with the same name and library can
    // still differ in their members.
    std::map<std::pair<std::string, std::int32_t>, std::vector<std::pair<const ClassInfo*, std::int32_t>>> metadata_;
};

}  // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const Document& doc) { return Emitter(doc).Run(); }

}  // namespace sc::nrbf
