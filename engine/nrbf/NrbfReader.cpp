/*
 * Parses a byte span in one forward pass: a fixed header, then top-level records until the end
 * record, then a check of the references gathered on the way. Class and array records call back
 * into the record reader for their members and elements, so an object written inside another is
 * read by recursion, stored before its holder and replaced there by a reference. The nested calls
 * share one cursor, the class layouts seen so far, the ids still being read and an allowance of
 * array elements. Libraries and class layouts must come before the records that use them, while
 * object references may point forward.
 */
#include "engine/nrbf/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace sc::nrbf {
namespace {

// Holds the state of a single parse. Run moves the document out at the end, so a Parser serves for
// one stream only.
class Parser {
public:
    // Arrays may hold four elements per byte of the stream (runs of nulls are short to write),
    // plus a little for tiny streams: enough for any real graph, never a flood.
    explicit Parser(std::span<const std::uint8_t> in)
        : in_(in), elementBudget_(in.size() * 4 + 4096) {}

    Document Run() {
        if (in_.empty()) Fail("the stream is empty");
        const std::uint8_t first = U8();
        if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("the stream does not start with a header record (found " + Name(first) + ")");
        // The order of these four reads is the layout of the header. The root id is only checked
        // after the loop, because its object has not been read yet.
        doc_.rootId = I32();
        doc_.headerId = I32();
        doc_.majorVersion = I32();
        doc_.minorVersion = I32();
        if (doc_.majorVersion != 1 || doc_.minorVersion != 0)
            Fail("unsupported format version " + std::to_string(doc_.majorVersion) + "." +
                 std::to_string(doc_.minorVersion));

        // Only the end record leaves this loop normally; running out of bytes first is an error.
        // Bytes after the end record are not looked at.
        for (;;) {
            if (pos_ >= in_.size()) Fail("the stream ends before its end record");
            const std::size_t at = pos_;
            const std::uint8_t type = U8();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                Library();
                continue;
            }
            if (!IsObjectRecord(type)) {
                // Step back onto the type byte so that the reported offset is where the bad record
                // starts, not the byte after it.
                pos_ = at;
                Fail(Name(type) + " record where an object record must stand");
            }
            ObjectRecord(type, 0);
        }
        // References can point to objects that come later, so they can be checked only once all
        // records are in.
        CheckReferences();
        // A root that is a plain string lives in the string table and not among the objects, so
        // both are searched.
        if (!doc_.Find(doc_.rootId) && !doc_.strings.count(doc_.rootId))
            Fail("the root object " + std::to_string(doc_.rootId) + " is not in the stream");
        // The move must be spelled out: doc_ is a member, and a return statement moves by itself
        // only from locals.
        return std::move(doc_);
    }

private:
    using RT = RecordType;

    [[noreturn]] void Fail(const std::string& why) const {
        throw FormatError("bad save stream at byte " + std::to_string(pos_) + ": " + why);
    }

    static std::string Name(std::uint8_t type) {
        std::string n(RecordName(type));
        if (n == "unknown") n = "unknown (" + std::to_string(type) + ")";
        return n;
    }

    // Relies on pos_ never passing the end of the input; otherwise the unsigned subtraction would
    // wrap to a huge number. Each read keeps this by checking the size before it advances.
    std::size_t Left() const { return in_.size() - pos_; }

    // Compares against what is left instead of adding n to pos_, so a large n cannot overflow the
    // sum.
    void Need(std::size_t n, const char* what) const {
        if (Left() < n) Fail(std::string("the stream ends inside ") + what);
    }

    std::uint8_t U8() {
        Need(1, "a record");
        return in_[pos_++];
    }

    // Reads a fixed-size value at the cursor. Values are packed without padding, so the bytes are
    // copied out with memcpy rather than read through a possibly misaligned pointer.
    template <class T>
    T Raw() {
        Need(sizeof(T), "a value");
        T v;
        std::memcpy(&v, in_.data() + pos_, sizeof(T));  // the format is little-endian, as are we
        pos_ += sizeof(T);
        return v;
    }

    std::int32_t I32() { return Raw<std::int32_t>(); }

    // Counts are signed on the wire. Refusing negatives here lets callers cast the result to
    // size_t without getting a huge value.
    std::int32_t Count(const char* what) {
        const std::int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }

    // 7-bit encoded length, then UTF-8 bytes.
    std::string String() {
        // Each byte gives seven bits, lowest group first, and its top bit says that another byte
        // follows. For example AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("a string length runs over five bytes");
            const std::uint8_t b = U8();
            // The fifth byte lands at bit 28, so only its low four bits fit into the 32-bit
            // length; the bits masked here would be shifted out and lost.
            if (shift == 28 && (b & 0x70)) Fail("a string length is larger than 2 GiB");
            len |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a false length cannot cause a large allocation.
        if (len > Left()) Fail("a string of " + std::to_string(len) + " bytes is longer than the rest of the stream");
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), len);
        pos_ += len;
        return s;
    }

    // Lets Null and String through as known type codes, although neither has a raw value form.
    // Callers that need a raw value test IsValuePrimitive themselves and can then say in the
    // message where the type stood.
    PrimitiveType Primitive() {
        const std::uint8_t p = U8();
        const auto t = static_cast<PrimitiveType>(p);
        if (!IsValuePrimitive(t) && t != PrimitiveType::Null && t != PrimitiveType::String)
            Fail("unknown primitive type " + std::to_string(p));
        return t;
    }

    // Reads the bare value with no record type in front; the caller already knows the type from
    // the class layout, the array header or the boxed value's type byte.
    Value PrimitiveValue(PrimitiveType t) {
        switch (t) {
        case PrimitiveType::Boolean: {
            const std::uint8_t b = U8();
            // Any byte but 0 or 1 is refused, since a bool could not keep it and the writer could
            // not give it back.
            if (b > 1) Fail("a Boolean holds " + std::to_string(b));
            return Value::Bool(b != 0);
        }
        case PrimitiveType::Byte: return Value::UInt(t, Raw<std::uint8_t>());
        case PrimitiveType::SByte: return Value::Int(t, Raw<std::int8_t>());
        case PrimitiveType::Int16: return Value::Int(t, Raw<std::int16_t>());
        case PrimitiveType::UInt16: return Value::UInt(t, Raw<std::uint16_t>());
        case PrimitiveType::Int32: return Value::Int(t, Raw<std::int32_t>());
        case PrimitiveType::UInt32: return Value::UInt(t, Raw<std::uint32_t>());
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan: return Value::Int(t, Raw<std::int64_t>());
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime: return Value::UInt(t, Raw<std::uint64_t>());
        case PrimitiveType::Single: return Value::Real(t, Raw<float>());
        case PrimitiveType::Double: return Value::Real(t, Raw<double>());
        case PrimitiveType::Char: return Value::UInt(t, Utf8Char());
        case PrimitiveType::Decimal: {
            // A Decimal is text in the stream. The text goes into the document's side table and
            // the value keeps only its index, so the first Decimal read gets index 0.
            doc_.texts.push_back(String());
            return Value::Decimal(static_cast<std::uint32_t>(doc_.texts.size() - 1));
        }
        default: Fail("a " + std::string(PrimitiveName(t)) + " cannot be a primitive value");
        }
    }

    // Decodes one character whose lead byte tells how many continuation bytes follow. For example
    // E2 82 AC starts with cp = 2 and two extra bytes, becomes 0x82 after the first and 0x20AC
    // after the second.
    std::uint32_t Utf8Char() {
        const std::uint8_t b = U8();
        int extra = 0;
        std::uint32_t cp = b;
        if (b < 0x80) return cp;
        if ((b & 0xe0) == 0xc0) { extra = 1; cp = b & 0x1f; }
        else if ((b & 0xf0) == 0xe0) { extra = 2; cp = b & 0x0f; }
        else if ((b & 0xf8) == 0xf0) { extra = 3; cp = b & 0x07; }
        else Fail("a Char is not UTF-8");
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t c = U8();
            if ((c & 0xc0) != 0x80) Fail("a Char is not UTF-8");
            cp = (cp << 6) | (c & 0x3f);
        }
        return cp;
    }

    // Tells which records may define an object or string. Nulls, references and boxed primitives
    // are left out, because they have meaning only as a member or an element.
    static bool IsObjectRecord(std::uint8_t t) {
        switch (static_cast<RT>(t)) {
        case RT::ClassWithId:
        case RT::SystemClassWithMembers:
        case RT::ClassWithMembers:
        case RT::SystemClassWithMembersAndTypes:
        case RT::ClassWithMembersAndTypes:
        case RT::BinaryObjectString:
        case RT::BinaryArray:
        case RT::ArraySinglePrimitive:
        case RT::ArraySingleObject:
        case RT::ArraySingleString: return true;
        default: return false;
        }
    }

    void Library() {
        const std::int32_t id = I32();
        std::string name = String();
        // emplace leaves an existing entry alone and reports it, which is how a repeated id is
        // noticed.
        if (!doc_.libraries.emplace(id, std::move(name)).second)
            Fail("library id " + std::to_string(id) + " is given twice");
    }

    void CheckLibrary(std::int32_t id) const {
        if (!doc_.libraries.count(id)) Fail("library id " + std::to_string(id) + " was never declared");
    }

    // Reads an id that a new object or string is about to take. It must be new among finished
    // objects, strings and the ids in pending_, whose owners are still being read and so are not
    // in the document yet. The linear search stays cheap because nesting is bounded.
    std::int32_t NewId() {
        const std::int32_t id = I32();
        if (id == 0) Fail("object id 0");
        if (doc_.Find(id) || doc_.strings.count(id) || std::find(pending_.begin(), pending_.end(), id) != pending_.end())
            Fail("object id " + std::to_string(id) + " is used twice");
        return id;
    }

    // Reads what follows a type code: a primitive code, a class name, or a class name with its
    // library. The other kinds carry nothing more, so no byte is consumed for them.
    TypeInfo AdditionalInfo(BinaryType bt) {
        TypeInfo t;
        t.binaryType = bt;
        switch (bt) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            t.primitive = Primitive();
            if (!IsValuePrimitive(t.primitive)) Fail("a member of primitive type " + std::string(PrimitiveName(t.primitive)));
            break;
        case BinaryType::SystemClass: t.className = String(); break;
        case BinaryType::Class:
            t.className = String();
            t.libraryId = I32();
            CheckLibrary(t.libraryId);
            break;
        default: break;
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        const std::uint8_t b = U8();
        // The range check comes before the cast, so later switches see only type codes up to
        // PrimitiveArray.
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // Reads the class info part (ClassInfo structure): id, name, member names.
    std::int32_t ClassHead(ClassInfo& info) {
        const std::int32_t id = NewId();
        info.name = String();
        const std::int32_t n = Count("member count");
        // Every name takes at least its length byte, so a count above the bytes left cannot be
        // true. This bounds the reserve below.
        if (static_cast<std::size_t>(n) > Left()) Fail("a class claims " + std::to_string(n) + " members, more than the stream holds");
        info.memberNames.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) info.memberNames.push_back(String());
        return id;
    }

    void MemberTypes(ClassInfo& info) {
        const std::size_t n = info.memberNames.size();
        if (n > Left()) Fail("member types run past the end of the stream");
        // The stream holds all type codes first and then all additional infos, so two passes are
        // needed. For an Int32 member followed by a Class member, both codes come before the
        // primitive code and the class name.
        std::vector<BinaryType> kinds;
        kinds.reserve(n);
        for (std::size_t i = 0; i < n; ++i) kinds.push_back(ReadBinaryType());
        info.memberTypes.reserve(n);
        for (std::size_t i = 0; i < n; ++i) info.memberTypes.push_back(AdditionalInfo(kinds[i]));
    }

    void ObjectRecord(std::uint8_t type, int depth) {
        // Top-level records have depth 0 and each inline object adds one, so depth 64 is still
        // read and 65 is refused. This bounds the recursion, and with it the use of the stack.
        if (depth > NrbfReader::kMaxDepth) Fail("records nest deeper than " + std::to_string(NrbfReader::kMaxDepth));
        switch (static_cast<RT>(type)) {
        case RT::ClassWithId: {
            const std::int32_t id = NewId();
            const std::int32_t meta = I32();
            // The number given here is the id of an earlier object whose record spelled out the
            // class, not an id of the class itself.
            auto it = metadata_.find(meta);
            if (it == metadata_.end()) Fail("ClassWithId refers to class metadata " + std::to_string(meta) + " that was not given before");
            ClassBody(id, it->second, depth);
            return;
        }
        case RT::SystemClassWithMembers:
        case RT::ClassWithMembers:
        case RT::SystemClassWithMembersAndTypes:
        case RT::ClassWithMembersAndTypes: {
            // Two independent choices make up the four record types: system classes carry no
            // library id, and untyped ones carry no member types.
            const bool system = type == static_cast<std::uint8_t>(RT::SystemClassWithMembers) ||
                                type == static_cast<std::uint8_t>(RT::SystemClassWithMembersAndTypes);
            const bool typed = type == static_cast<std::uint8_t>(RT::SystemClassWithMembersAndTypes) ||
                               type == static_cast<std::uint8_t>(RT::ClassWithMembersAndTypes);
            auto info = std::make_shared<ClassInfo>();
            const std::int32_t id = ClassHead(*info);
            if (typed) MemberTypes(*info);
            if (!system) {
                // The library id stands after the member types, so it cannot be read together with
                // the class name.
                info->libraryId = I32();
                CheckLibrary(info->libraryId);
            }
            std::shared_ptr<const ClassInfo> shared = info;
            // Registered before the body is read, because an object nested in the members may
            // already name this class through ClassWithId, as in a chain of nodes of one class.
            metadata_[id] = shared;
            ClassBody(id, shared, depth);
            return;
        }
        case RT::BinaryObjectString: {
            const std::int32_t id = NewId();
            doc_.strings.emplace(id, String());
            return;
        }
        case RT::BinaryArray: BinaryArray(depth); return;
        case RT::ArraySinglePrimitive: {
            Object o;
            o.id = NewId();
            o.isArray = true;
            const std::int32_t len = Count("array length");
            // The length comes before the element type in this record, so the two reads must stay
            // in this order.
            o.array.lengths = {len};
            o.array.elementType = TypeInfo::Primitive(Primitive());
            if (!IsValuePrimitive(o.array.elementType.primitive)) Fail("an array of " + std::string(PrimitiveName(o.array.elementType.primitive)));
            PrimitiveElements(o.array, static_cast<std::size_t>(len));
            Store(std::move(o));
            return;
        }
        case RT::ArraySingleObject:
        case RT::ArraySingleString: {
            Object o;
            o.id = NewId();
            o.isArray = true;
            const std::int32_t len = Count("array length");
            o.array.lengths = {len};
            // These two records imply their element type instead of storing it; it is filled in
            // here so that the writer can choose the same record again.
            o.array.elementType.binaryType =
                type == static_cast<std::uint8_t>(RT::ArraySingleString) ? BinaryType::String : BinaryType::Object;
            RecordElements(o.array, static_cast<std::size_t>(len), depth);
            Store(std::move(o));
            return;
        }
        default: Fail(Name(type) + " record where an object record must stand");
        }
    }

    void Store(Object o) {
        // Taken out first because o is moved away in the next line and the error message still
        // needs the id.
        const std::int32_t id = o.id;
        if (!doc_.Add(std::move(o))) Fail("object id " + std::to_string(id) + " is used twice");
    }

    // Reads the member values for a known layout. Both the full class records and ClassWithId end
    // up here, so the two forms give the same kind of object.
    void ClassBody(std::int32_t id, const std::shared_ptr<const ClassInfo>& info, int depth) {
        Object o;
        o.id = id;
        o.cls.info = info;
        const std::size_t n = info->memberNames.size();
        // Each member value takes at least one byte. The check matters most for ClassWithId, where
        // a few bytes can call up a layout with many members.
        if (n > Left()) Fail("class " + info->name + " has more members than the stream holds");
        o.cls.members.reserve(n);
        // Claim the id now so that nested records cannot take it.
        pending_.push_back(id);
        for (std::size_t i = 0; i < n; ++i) {
            // Without declared types nothing can be read as a bare primitive, so each member must
            // be a record that says what it is.
            if (info->memberTypes.empty())
                o.cls.members.push_back(RecordValue(nullptr, depth, false, nullptr));
            else
                o.cls.members.push_back(MemberValue(info->memberTypes[i], depth));
        }
        pending_.pop_back();
        // Stored only after the members, so objects nested inside come earlier in the document
        // than this one.
        Store(std::move(o));
    }

    // A declared primitive stands as raw bytes without a record type; every other kind announces
    // itself with a record.
    Value MemberValue(const TypeInfo& t, int depth) {
        if (t.binaryType == BinaryType::Primitive) return PrimitiveValue(t.primitive);
        return RecordValue(&t, depth, false, nullptr);
    }

    // A value that stands as a record of its own: null, reference, string, boxed primitive,
    // or a whole object written inline. In arrays, runs of nulls come out through `nulls`.
    Value RecordValue(const TypeInfo* t, int depth, bool inArray, std::uint32_t* nulls) {
        for (;;) {
            const std::uint8_t type = U8();
            switch (static_cast<RT>(type)) {
            case RT::ObjectNull: return Value::Null();
            case RT::MemberReference: {
                const std::int32_t id = I32();
                if (id == 0) Fail("a reference to object 0");
                // Noted for CheckReferences, with the offset just after the id, so that a dangling
                // reference can still be reported where it stood.
                refs_.push_back({id, pos_});
                return Value::Ref(id);
            }
            case RT::MemberPrimitiveTyped: {
                const PrimitiveType p = Primitive();
                if (!IsValuePrimitive(p)) Fail("a boxed " + std::string(PrimitiveName(p)));
                return PrimitiveValue(p);
            }
            case RT::ObjectNullMultiple256:
            case RT::ObjectNullMultiple: {
                // A member is exactly one value, so a run makes sense only among elements. This
                // check also guarantees that `nulls` points to something when it is written.
                if (!inArray) Fail("a run of nulls outside an array");
                const std::uint32_t n = type == static_cast<std::uint8_t>(RT::ObjectNullMultiple256)
                                            ? U8()
                                            : static_cast<std::uint32_t>(Count("null count"));
                // The array loop takes a count of zero to mean an ordinary single value, so an
                // empty run could not be told apart from one null.
                if (n == 0) Fail("a run of zero nulls");
                *nulls = n;
                return Value::Null();
            }
            // A library declaration yields no value, so the loop goes on to the record after it.
            case RT::BinaryLibrary: Library(); continue;  // may precede an inline object
            case RT::BinaryObjectString: {
                const std::int32_t id = NewId();
                doc_.strings.emplace(id, String());
                return Value::String(id);
            }
            default:
                if (!IsObjectRecord(type)) {
                    --pos_;
                    Fail(Name(type) + " record where a value must stand");
                }
                {
                    // ObjectRecord returns nothing, so the new object is found as the last one in
                    // the document. That works because each object is stored after everything
                    // nested in it.
                    const std::size_t before = doc_.objects.size();
                    ObjectRecord(type, depth + 1);
                    if (doc_.objects.size() == before) Fail("an inline record made no object");
                    return Value::Ref(doc_.objects.back().id);
                }
            }
            (void)t;
        }
    }

    // One allowance serves all arrays of the stream, so many arrays cannot together exceed it. The
    // test comes before the subtraction, which would otherwise wrap around.
    void Spend(std::size_t n) {
        if (n > elementBudget_) Fail("arrays hold more elements than a stream of this size can justify");
        elementBudget_ -= n;
    }

    void PrimitiveElements(ArrayObject& a, std::size_t total) {
        const PrimitiveType p = a.elementType.primitive;
        const std::size_t size = static_cast<std::size_t>(PrimitiveSize(p));
        const std::size_t least = size ? size : 1;  // Char and Decimal take one byte or more
        // Divides instead of multiplying so that the test cannot overflow. With 10 bytes left and
        // 4-byte elements, at most 2 fit and a length of 3 is refused.
        if (total > Left() / least) Fail("an array of " + std::to_string(total) + " " + std::string(PrimitiveName(p)) + " is longer than the rest of the stream");
        Spend(total);
        a.elements.reserve(total);
        for (std::size_t i = 0; i < total; ++i) a.elements.push_back(PrimitiveValue(p));
    }

    void RecordElements(ArrayObject& a, std::size_t total, int depth) {
        // Each element takes at least one byte, unless nulls come in runs: those are paid for
        // from the budget as they appear.
        a.elements.reserve(std::min(total, Left()));
        // Counts elements and not records, since one record can stand for many nulls. For a total
        // of 5, a reference, a run of three nulls and a string fill the array with three records.
        while (a.elements.size() < total) {
            std::uint32_t nulls = 0;
            Value v = RecordValue(&a.elementType, depth, true, &nulls);
            if (nulls) {
                // The loop condition keeps the size below total, so this subtraction cannot wrap.
                if (nulls > total - a.elements.size())
                    Fail("a run of " + std::to_string(nulls) + " nulls runs past the end of its array");
                // Paid before the insert, so a few bytes that claim a huge run fail before memory
                // is taken.
                Spend(nulls);
                a.elements.insert(a.elements.end(), nulls, Value::Null());
            } else {
                Spend(1);
                a.elements.push_back(v);
            }
        }
    }

    void BinaryArray(int depth) {
        Object o;
        o.id = NewId();
        o.isArray = true;
        const std::uint8_t kind = U8();
        if (kind > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) Fail("unknown array kind " + std::to_string(kind));
        o.array.arrayType = static_cast<BinaryArrayType>(kind);
        const std::int32_t rank = Count("array rank");
        if (rank < 1 || rank > 32) Fail("array rank " + std::to_string(rank));
        o.array.lengths.clear();
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t len = Count("array length");
            o.array.lengths.push_back(len);
            // Both factors are below 2^31, so the 64-bit product cannot overflow before the next
            // line tests it. Lengths 3 and 4 give 12 elements; 65536 by 65536 gives 2^32 and is
            // refused.
            total *= static_cast<std::uint64_t>(len);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail("an array with more than 2^31 elements");
        }
        const bool offset = o.array.arrayType == BinaryArrayType::SingleOffset ||
                            o.array.arrayType == BinaryArrayType::JaggedOffset ||
                            o.array.arrayType == BinaryArrayType::RectangularOffset;
        // Lower bounds are in the stream only for the offset kinds, one for each dimension, after
        // all the lengths.
        if (offset)
            for (std::int32_t i = 0; i < rank; ++i) o.array.lowerBounds.push_back(I32());
        o.array.elementType = AdditionalInfo(ReadBinaryType());
        // Keeps the id taken while elements are read, as ClassBody does for its members.
        pending_.push_back(o.id);
        if (o.array.elementType.binaryType == BinaryType::Primitive)
            PrimitiveElements(o.array, static_cast<std::size_t>(total));
        else
            RecordElements(o.array, static_cast<std::size_t>(total), depth);
        pending_.pop_back();
        Store(std::move(o));
    }

    void CheckReferences() {
        for (const auto& [id, at] : refs_) {
            if (!doc_.Find(id) && !doc_.strings.count(id)) {
                // Moves the cursor back to the noted place only so that Fail reports that offset;
                // nothing is read afterwards.
                pos_ = at;
                Fail("a reference to object " + std::to_string(id) + ", which is not in the stream");
            }
        }
    }

    // A view of the caller's bytes, which must stay alive for as long as the parser runs.
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    std::size_t elementBudget_;
    Document doc_;
    // Class layouts under the id of the object whose record first spelled them out. They are
    // shared, so all objects of a class made through ClassWithId point to the same ClassInfo.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<std::pair<std::int32_t, std::size_t>> refs_;
    // Ids of the classes and BinaryArrays whose contents are being read, innermost last; each push
    // is matched by a pop before the object is stored.
    std::vector<std::int32_t> pending_;
};

}  // namespace

Document NrbfReader::Read(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace sc::nrbf
