/*
 * Copies and checks the save stream through two cursors over a byte buffer, Out for writing and In
 * for reading. Both sides use the same constant byte runs, built once by ThePieces, so only ids,
 * lengths and field values are handled one by one. Object ids are fixed by position: 1 is the
 * record, 2 the library, 3 to 7 the arrays and the date, and the items count up from 8. Encode and
 * TryDecode must therefore walk the lists in one order, and a change to one side needs the same
 * change in the other.
 */
#include "game/state/GameDataLayout.h"

#include <cstring>
#include <string_view>

#include "game/state/GameDataFormat.h"

namespace sc {
namespace {

// Record kinds and type codes of the formatter's stream.
constexpr std::uint8_t kHeader = 0x00, kClassWithId = 0x01, kClassWithMembersAndTypes = 0x05, kBinaryArray = 0x07,
                       kMemberReference = 0x09, kMessageEnd = 0x0B, kBinaryLibrary = 0x0C;
constexpr std::uint8_t kPrimitive = 0, kClass = 4, kBoolean = 1, kInt32 = 8, kSingleArray = 0;
// Shares the number line with the objects, which is why the record is 1 and the first array is 3.
constexpr std::int32_t kLibraryId = 2;

// Fixed pieces of the stream, built once. Object ids are written between them.
struct Pieces {
    std::vector<std::uint8_t> prefix;  // header, library, GameData's class up to its first value
    // An item class's description after its object id, and an array's after its id and length.
    std::vector<std::uint8_t> chaptersClass, bikeClass, gunClass, characterClass, dateClass;
    std::vector<std::uint8_t> chaptersArray, bikeArray, gunArray, characterArray;
};

void PutByte(std::vector<std::uint8_t>& v, std::uint8_t b) { v.push_back(b); }
// Low byte first. The cast to unsigned makes the shifts plain bit moves, so -1 comes out as four
// FF bytes.
void PutInt(std::vector<std::uint8_t>& v, std::int32_t x) {
    auto u = static_cast<std::uint32_t>(x);
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void PutString(std::vector<std::uint8_t>& v, std::string_view s) {
    // Length as 7-bit groups, low first, then the UTF-8 bytes.
    auto n = static_cast<std::uint32_t>(s.size());
    // Runs at least once, so an empty string still gets its zero length byte. A length of 200
    // gives C8 01: the low seven bits 48 with the continue bit set, then the remaining 1.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        v.push_back(n ? static_cast<std::uint8_t>(b | 0x80) : b);
    } while (n);
    v.insert(v.end(), s.begin(), s.end());
}

// Class name, member names, then every member's binary type and primitive type, then the library.
std::vector<std::uint8_t> PrimitiveClass(std::string_view name,
                                         std::initializer_list<std::pair<std::string_view, std::uint8_t>> members) {
    std::vector<std::uint8_t> v;
    PutString(v, name);
    PutInt(v, static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) PutString(v, m.first);
    // The two loops can't be merged: the stream wants the binary types of all members first, and
    // only then their primitive codes.
    for (std::size_t i = 0; i < members.size(); ++i) PutByte(v, kPrimitive);
    for (const auto& m : members) PutByte(v, m.second);
    PutInt(v, kLibraryId);
    return v;
}

// After an array's id: single-dimensional, rank 1, the length (written between), element class.
std::vector<std::uint8_t> ArrayOf(std::string_view cls) {
    std::vector<std::uint8_t> v;
    PutByte(v, kClass);
    PutString(v, cls);
    PutInt(v, kLibraryId);
    return v;
}

// The pieces live in a function-local static, so the first call builds them, even with several
// threads calling, and later calls only hand out the reference.
const Pieces& ThePieces() {
    static const Pieces p = [] {
        Pieces p;
        auto& v = p.prefix;
        PutByte(v, kHeader);
        // Must equal the id given to the GameData object further down, since this is how a reader
        // finds the root.
        PutInt(v, 1);   // root object
        PutInt(v, -1);  // header id
        PutInt(v, 1);   // format 1.0
        PutInt(v, 0);
        PutByte(v, kBinaryLibrary);
        PutInt(v, kLibraryId);
        PutString(v, GameDataFormat::kLibraryName);
        PutByte(v, kClassWithMembersAndTypes);
        PutInt(v, 1);
        PutString(v, "GameData");
        // This order is also the order of the values: Encode writes them and TryDecode reads them
        // in exactly this sequence.
        const std::string_view names[] = {"isFirstTime", "isConsentAccept", "isUnlimitedAmmo", "coins", "chapters",
                                          "continuesDaysPlaying", "Bikes", "Guns", "oldDate", "character"};
        PutInt(v, 10);
        for (auto n : names) PutString(v, n);
        // One binary type per name above, in the same order. The type details that follow depend
        // on it: a primitive is followed by its code, a class by its name and library.
        for (std::uint8_t t : {kPrimitive, kPrimitive, kPrimitive, kPrimitive, kClass, kPrimitive, kClass, kClass,
                               kClass, kClass})
            PutByte(v, t);
        PutByte(v, kBoolean);
        PutByte(v, kBoolean);
        PutByte(v, kBoolean);
        PutByte(v, kInt32);
        // Carries on the type details from the fifth member, chapters, after the three flags and
        // coins. The empty name stands for continuesDaysPlaying, the one primitive among these
        // six, which has a type code and no class name.
        for (auto [cls, primitive] : {std::pair<std::string_view, bool>{"Chapters[]", false}, {"", true},
                                      {"PlayerBike[]", false}, {"PlayerGun[]", false}, {"DateAndTime", false},
                                      {"Character[]", false}}) {
            if (primitive) {
                PutByte(v, kInt32);
            } else {
                PutString(v, cls);
                PutInt(v, kLibraryId);
            }
        }
        // Closes the class description with the library of GameData itself, after the libraries of
        // its members.
        PutInt(v, kLibraryId);
        p.chaptersClass = PrimitiveClass("Chapters", {{"isUnlock", kBoolean}, {"unlockLevels", kInt32}});
        p.bikeClass = PrimitiveClass("PlayerBike", {{"isUnlock", kBoolean}});
        p.gunClass = PrimitiveClass("PlayerGun", {{"isUnlock", kBoolean}, {"Ammo", kInt32}});
        p.characterClass = PrimitiveClass("Character", {{"isUnlock", kBoolean}});
        p.dateClass = PrimitiveClass("DateAndTime", {{"year", kInt32}, {"month", kInt32}, {"day", kInt32},
                                                     {"hour", kInt32}, {"minute", kInt32}, {"second", kInt32}});
        p.chaptersArray = ArrayOf("Chapters");
        p.bikeArray = ArrayOf("PlayerBike");
        p.gunArray = ArrayOf("PlayerGun");
        p.characterArray = ArrayOf("Character");
        return p;
    }();
    return p;
}

// ---- writing -------------------------------------------------------------------------------

class Out {
public:
    // Does no bounds checks of its own. The buffer must already have the full size that Encode
    // works out.
    explicit Out(std::uint8_t* p) : p_(p) {}
    void Byte(std::uint8_t b) { *p_++ = b; }
    void Int(std::int32_t x) {
        auto u = static_cast<std::uint32_t>(x);
        p_[0] = static_cast<std::uint8_t>(u);
        p_[1] = static_cast<std::uint8_t>(u >> 8);
        p_[2] = static_cast<std::uint8_t>(u >> 16);
        p_[3] = static_cast<std::uint8_t>(u >> 24);
        p_ += 4;
    }
    void Bytes(const std::vector<std::uint8_t>& b) {
        std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    std::uint8_t* At() const { return p_; }

private:
    std::uint8_t* p_;
};

// Writes the array's header and one reference per element. The items themselves come later in the
// stream, so nextId hands out their ids in advance, and the caller passes the same counter from
// array to array.
void WriteArray(Out& o, std::int32_t id, std::size_t length, const std::vector<std::uint8_t>& cls,
                std::int32_t& nextId) {
    o.Byte(kBinaryArray);
    o.Int(id);
    o.Byte(kSingleArray);
    o.Int(1);
    o.Int(static_cast<std::int32_t>(length));
    o.Bytes(cls);
    for (std::size_t i = 0; i < length; ++i) {
        o.Byte(kMemberReference);
        o.Int(nextId++);
    }
}

// Items: the first describes the class, the others point at it.
template <class T, class Values>
void WriteItems(Out& o, const std::vector<T>& items, const std::vector<std::uint8_t>& cls, std::int32_t& id,
                Values&& values) {
    // Kept apart because id moves on with each item, while the later items must name the one that
    // carries the class description. An empty list writes nothing, not even the description.
    const std::int32_t first = id;
    for (std::size_t i = 0; i < items.size(); ++i, ++id) {
        if (i == 0) {
            o.Byte(kClassWithMembersAndTypes);
            o.Int(id);
            o.Bytes(cls);
        } else {
            o.Byte(kClassWithId);
            o.Int(id);
            o.Int(first);
        }
        values(items[i]);
    }
}

// Record kind, array id, array kind, rank and length, then the element class and five bytes for
// each reference. Has to match WriteArray byte for byte.
std::size_t ArrayBytes(std::size_t n, const std::vector<std::uint8_t>& arrayCls) { return 1 + 4 + 1 + 4 + 4 + arrayCls.size() + 5 * n; }
// The first item carries the class description, the others a four-byte id in its place. With three
// guns, five value bytes each, that is 10 bytes plus the class, then 2 times 14. Zero is handled
// apart because n - 1 would wrap round.
std::size_t ItemBytes(std::size_t n, const std::vector<std::uint8_t>& cls, std::size_t valueBytes) {
    return n == 0 ? 0 : (1 + 4 + cls.size() + valueBytes) + (n - 1) * (1 + 4 + 4 + valueBytes);
}

// ---- reading -------------------------------------------------------------------------------

class In {
public:
    explicit In(std::span<const std::uint8_t> b) : p_(b.data()), end_(b.data() + b.size()) {}
    bool Byte(std::uint8_t want) {
        if (p_ == end_ || *p_ != want) return false;
        ++p_;
        return true;
    }
    bool Bool(bool& out) {
        // Takes only 0 and 1, the two values Encode writes.
        if (p_ == end_ || *p_ > 1) return false;
        out = *p_++ == 1;
        return true;
    }
    bool Int(std::int32_t& out) {
        // Compares the distance left instead of moving the pointer first, so the cursor never
        // passes the end.
        if (end_ - p_ < 4) return false;
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(p_[0]) | static_cast<std::uint32_t>(p_[1]) << 8 |
                                        static_cast<std::uint32_t>(p_[2]) << 16 |
                                        static_cast<std::uint32_t>(p_[3]) << 24);
        p_ += 4;
        return true;
    }
    bool Id(std::int32_t want) {
        std::int32_t v = 0;
        return Int(v) && v == want;
    }
    bool Bytes(const std::vector<std::uint8_t>& want) {
        if (static_cast<std::size_t>(end_ - p_) < want.size() || std::memcmp(p_, want.data(), want.size()) != 0)
            return false;
        p_ += want.size();
        return true;
    }
    bool AtEnd() const { return p_ == end_; }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// An array record: its id, its length (bounded by the bytes left), and references to the ids next
// in line. Returns the length through 'n'.
bool ReadArray(In& in, std::int32_t id, const std::vector<std::uint8_t>& cls, std::int32_t& nextId, std::size_t& n) {
    std::int32_t len = 0;
    // The chain reads strictly left to right, and each test moves the cursor. A negative length is
    // refused before the cast to unsigned. Each reference needs five bytes, so with 12 bytes left
    // a length of 3 is refused; this also bounds the resize in ReadItems by the size of the input.
    if (!in.Byte(kBinaryArray) || !in.Id(id) || !in.Byte(kSingleArray) || !in.Id(1) || !in.Int(len) || len < 0 ||
        static_cast<std::size_t>(len) > in.Left() / 5 || !in.Bytes(cls))
        return false;
    n = static_cast<std::size_t>(len);
    for (std::size_t i = 0; i < n; ++i)
        if (!in.Byte(kMemberReference) || !in.Id(nextId++)) return false;
    return true;
}

// Mirror of WriteItems: the first item must bring the full class description, the later ones must
// point at the first one's id. A failure part way leaves the list resized and partly filled.
template <class T, class Values>
bool ReadItems(In& in, std::vector<T>& items, std::size_t n, const std::vector<std::uint8_t>& cls, std::int32_t& id,
               Values&& values) {
    items.resize(n);
    const std::int32_t first = id;
    for (std::size_t i = 0; i < n; ++i, ++id) {
        if (i == 0) {
            if (!in.Byte(kClassWithMembersAndTypes) || !in.Id(id) || !in.Bytes(cls)) return false;
        } else if (!in.Byte(kClassWithId) || !in.Id(id) || !in.Id(first)) {
            return false;
        }
        if (!values(items[i])) return false;
    }
    return true;
}

}  // namespace

void GameDataLayout::Encode(const GameData& d, std::vector<std::uint8_t>& out) {
    const Pieces& p = ThePieces();
    // The flags, coins, the chapters reference, the day count and four more references, then each
    // record in turn and the end byte. A field added below must be added here too, or Out writes
    // past the buffer.
    const std::size_t size =
        p.prefix.size() + 3 + 4 + 5 + 4 + 5 * 4 + ArrayBytes(d.chapters.size(), p.chaptersArray) +
        ArrayBytes(d.Bikes.size(), p.bikeArray) + ArrayBytes(d.Guns.size(), p.gunArray) +
        (1 + 4 + p.dateClass.size() + 24) + ArrayBytes(d.character.size(), p.characterArray) +
        ItemBytes(d.chapters.size(), p.chaptersClass, 5) + ItemBytes(d.Bikes.size(), p.bikeClass, 1) +
        ItemBytes(d.Guns.size(), p.gunClass, 5) + ItemBytes(d.character.size(), p.characterClass, 1) + 1;
    out.resize(size);
    Out o(out.data());
    o.Bytes(p.prefix);
    o.Byte(d.isFirstTime ? 1 : 0);
    o.Byte(d.isConsentAccept ? 1 : 0);
    o.Byte(d.isUnlimitedAmmo ? 1 : 0);
    o.Int(d.coins);
    o.Byte(kMemberReference);
    o.Int(3);
    o.Int(d.continuesDaysPlaying);
    // Ids of Bikes, Guns, oldDate and character, in member order. Chapters, id 3, was referenced
    // before the day count.
    for (std::int32_t ref : {4, 5, 6, 7}) {
        o.Byte(kMemberReference);
        o.Int(ref);
    }
    // Counts item ids while the arrays are written; id below counts them again while the items are
    // written. Both start at 8 and go chapters, Bikes, Guns, character. With 2, 3, 1 and 1 entries
    // the items get 8 to 9, 10 to 12, 13 and 14. The date has its fixed id 6 and takes none.
    std::int32_t next = 8;
    WriteArray(o, 3, d.chapters.size(), p.chaptersArray, next);
    WriteArray(o, 4, d.Bikes.size(), p.bikeArray, next);
    WriteArray(o, 5, d.Guns.size(), p.gunArray, next);
    o.Byte(kClassWithMembersAndTypes);
    o.Int(6);
    o.Bytes(p.dateClass);
    for (std::int32_t v : {d.oldDate.year, d.oldDate.month, d.oldDate.day, d.oldDate.hour, d.oldDate.minute,
                           d.oldDate.second})
        o.Int(v);
    WriteArray(o, 7, d.character.size(), p.characterArray, next);
    std::int32_t id = 8;
    WriteItems(o, d.chapters, p.chaptersClass, id, [&](const Chapters& c) {
        o.Byte(c.isUnlock ? 1 : 0);
        o.Int(c.unlockLevels);
    });
    WriteItems(o, d.Bikes, p.bikeClass, id, [&](const PlayerBike& b) { o.Byte(b.isUnlock ? 1 : 0); });
    WriteItems(o, d.Guns, p.gunClass, id, [&](const PlayerGun& g) {
        o.Byte(g.isUnlock ? 1 : 0);
        o.Int(g.Ammo);
    });
    WriteItems(o, d.character, p.characterClass, id, [&](const Character& c) { o.Byte(c.isUnlock ? 1 : 0); });
    o.Byte(kMessageEnd);
}

bool GameDataLayout::TryDecode(std::span<const std::uint8_t> bytes, GameData& d) {
    const Pieces& p = ThePieces();
    In in(bytes);
    // Reads straight into d as it goes, so a mismatch further on leaves the earlier fields already
    // overwritten.
    if (!in.Bytes(p.prefix) || !in.Bool(d.isFirstTime) || !in.Bool(d.isConsentAccept) || !in.Bool(d.isUnlimitedAmmo) ||
        !in.Int(d.coins) || !in.Byte(kMemberReference) || !in.Id(3) || !in.Int(d.continuesDaysPlaying))
        return false;
    for (std::int32_t ref : {4, 5, 6, 7})
        if (!in.Byte(kMemberReference) || !in.Id(ref)) return false;
    std::int32_t next = 8;
    // The lengths are kept until the end, because all the arrays come before the first item.
    std::size_t nChapters = 0, nBikes = 0, nGuns = 0, nCharacters = 0;
    if (!ReadArray(in, 3, p.chaptersArray, next, nChapters) || !ReadArray(in, 4, p.bikeArray, next, nBikes) ||
        !ReadArray(in, 5, p.gunArray, next, nGuns) || !in.Byte(kClassWithMembersAndTypes) || !in.Id(6) ||
        !in.Bytes(p.dateClass))
        return false;
    auto& t = d.oldDate;
    for (std::int32_t* v : {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second})
        if (!in.Int(*v)) return false;
    if (!ReadArray(in, 7, p.characterArray, next, nCharacters)) return false;
    std::int32_t id = 8;
    // The lambdas share the cursor in with ReadItems, and && keeps the four lists in stream order
    // and stops at the first mismatch. The last test refuses bytes after the end record.
    return ReadItems(in, d.chapters, nChapters, p.chaptersClass, id,
                     [&](Chapters& c) { return in.Bool(c.isUnlock) && in.Int(c.unlockLevels); }) &&
           ReadItems(in, d.Bikes, nBikes, p.bikeClass, id, [&](PlayerBike& b) { return in.Bool(b.isUnlock); }) &&
           ReadItems(in, d.Guns, nGuns, p.gunClass, id,
                     [&](PlayerGun& g) { return in.Bool(g.isUnlock) && in.Int(g.Ammo); }) &&
           ReadItems(in, d.character, nCharacters, p.characterClass, id,
                     [&](Character& c) { return in.Bool(c.isUnlock); }) &&
           in.Byte(kMessageEnd) && in.AtEnd();
}

}  // namespace sc
