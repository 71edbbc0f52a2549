/*
 * Checks that reading and writing are inverse to each other, on two sources of data. Reference
 * files are read into a Document, inspected through Get and Member, and written back for
 * comparison of the bytes. Other graphs are put together with GraphBuilder, whose Add calls return
 * handles that Build turns into a numbered Document for NrbfWriter. Byte equality shows that
 * nothing changed in layout, while the lookups show that the values were also understood.
 */
#include <gtest/gtest.h>

#include "engine/nrbf/GraphBuilder.h"
#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"
#include "tests/nrbf/NrbfTestFiles.h"

namespace sc::nrbf {
namespace {

using test::ReferenceFile;

// Throws on an unknown id, so a broken graph fails the test with the id in the message instead of
// dereferencing null. The result points into d, which must outlive it.
const Object& Get(const Document& d, std::int32_t id) {
    const Object* o = d.Find(id);
    if (!o) throw std::runtime_error("no object " + std::to_string(id));
    return *o;
}

// Follows a member to the object it refers to. A missing member and one that holds no reference,
// such as a number, both throw, so it can't be used to look at null members.
const Object& Member(const Document& d, const Object& o, const std::string& name) {
    const Value* v = o.cls.Member(name);
    if (!v || !v->IsReference()) throw std::runtime_error("member " + name + " is not a reference");
    return Get(d, v->id());
}

// The formatter's own files come back byte for byte: same record kinds, order, ids, null runs.
TEST(NrbfRoundTrip, FormatterFilesReEncodeByteForByte) {
    for (const auto& profile : test::ReferenceProfiles()) {
        SCOPED_TRACE(profile);
        const auto bytes = ReferenceFile(profile);
        ASSERT_FALSE(bytes.empty()) << "missing reference file";
        const Document doc = NrbfReader::Read(bytes);
        EXPECT_EQ(NrbfWriter::Write(doc), bytes);
    }
}

TEST(NrbfRoundTrip, ReaderSeesTheFormatterGraph) {
    const Document doc = NrbfReader::Read(ReferenceFile("typical"));
    ASSERT_EQ(doc.libraries.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the name open.
    EXPECT_EQ(doc.libraries.begin()->second.rfind("SirenCity, Version=1.0.0.0", 0), 0u);
    const Object& root = Get(doc, doc.rootId);
    ASSERT_FALSE(root.isArray);
    EXPECT_EQ(root.cls.info->name, "GameData");
    EXPECT_EQ(root.cls.Member("coins")->AsInt(), 12345);
    EXPECT_TRUE(root.cls.Member("isConsentAccept")->AsBool());
    const Object& guns = Member(doc, root, "Guns");
    ASSERT_TRUE(guns.isArray);
    // The library id is taken from the document, so the test does not depend on which number the
    // file gives it.
    EXPECT_EQ(guns.array.elementType, TypeInfo::Class("PlayerGun", doc.libraries.begin()->first));
    ASSERT_EQ(guns.array.elements.size(), 4u);
    const Object& gun3 = Get(doc, guns.array.elements[3].id());
    // The largest Int32, which would show a value narrowed or misread on the way.
    EXPECT_EQ(gun3.cls.Member("Ammo")->AsInt(), 2147483647);
    // Later guns reuse the first gun's metadata: the same ClassInfo object.
    EXPECT_EQ(gun3.cls.info, Get(doc, guns.array.elements[0].id()).cls.info);
}

TEST(NrbfRoundTrip, NullsAsSingleRecordsRunsAndMembers) {
    const Document doc = NrbfReader::Read(ReferenceFile("nulls"));
    const Object& root = Get(doc, doc.rootId);
    EXPECT_TRUE(root.cls.Member("Guns")->IsNull());
    EXPECT_TRUE(root.cls.Member("oldDate")->IsNull());
    const auto& bikes = Member(doc, root, "Bikes").array.elements;
    ASSERT_EQ(bikes.size(), 5u);
    // Three nulls, an object, then one null: a run and a lone null in the same array, with the
    // object still at its own index.
    EXPECT_TRUE(bikes[0].IsNull() && bikes[1].IsNull() && bikes[2].IsNull() && bikes[4].IsNull());
    EXPECT_TRUE(bikes[3].IsReference());
    const auto& chars = Member(doc, root, "character").array.elements;
    // The reference sits in the very last place, so a null run counted wrongly would shift it away
    // from index 299.
    ASSERT_EQ(chars.size(), 300u);
    EXPECT_TRUE(chars[298].IsNull());
    EXPECT_TRUE(chars[299].IsReference());
}

TEST(NrbfRoundTrip, AnyLibraryName) {
    const Document doc = NrbfReader::Read(ReferenceFile("named"));
    ASSERT_EQ(doc.libraries.size(), 1u);
    EXPECT_EQ(doc.libraries.begin()->second, "SomeGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
}

// Objects named under one library, their member types under another: both libraries kept.
TEST(NrbfRoundTrip, TwoLibraries) {
    const Document doc = NrbfReader::Read(ReferenceFile("renamed"));
    ASSERT_EQ(doc.libraries.size(), 2u);
    const Object& root = Get(doc, doc.rootId);
    EXPECT_EQ(doc.libraries.at(root.cls.info->libraryId).rfind("SomeGame", 0), 0u);
    // A member type carries a library id of its own, separate from that of the class that declares
    // the member. at() throws if either id was not declared.
    EXPECT_EQ(doc.libraries.at(root.cls.info->memberTypes[4].libraryId).rfind("SirenCity", 0), 0u);
}

TEST(NrbfRoundTrip, SharedObjectIsOneObject) {
    const Document doc = NrbfReader::Read(ReferenceFile("shared"));
    const auto& bikes = Member(doc, Get(doc, doc.rootId), "Bikes").array.elements;
    ASSERT_EQ(bikes.size(), 3u);
    // Identity shows in the ids: the first two elements name one object, the third a different
    // one.
    EXPECT_EQ(bikes[0].id(), bikes[1].id());
    EXPECT_NE(bikes[0].id(), bikes[2].id());
}

// A graph with every value kind the writer knows, null runs at the run-kind boundaries,
// a shared string and a shared object: written, read, written again gives the same bytes.
TEST(NrbfRoundTrip, BuiltGraphSurvivesWriteAndRead) {
    GraphBuilder b;
    const auto lib = b.AddLibrary("Test, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Both leaves are added with this same ClassInfo pointer, so they share one set of metadata.
    auto leaf = std::make_shared<ClassInfo>();
    leaf->name = "Leaf";
    leaf->libraryId = lib;
    leaf->memberNames = {"n", "label"};
    leaf->memberTypes = {TypeInfo::Primitive(PrimitiveType::Int64), TypeInfo{BinaryType::String, {}, {}, 0}};
    const auto shared = b.AddString("shared text");
    // -5000000000 does not fit in 32 bits, so a 64-bit value cut short would be noticed. Both
    // leaves use the same string handle.
    const auto l1 = b.AddClass(leaf, {Value::Int(PrimitiveType::Int64, -5000000000LL), Value::String(shared)});
    const auto l2 = b.AddClass(leaf, {Value::Int(PrimitiveType::Int64, 7), Value::String(shared)});

    ArrayObject prims;
    prims.lengths = {3};
    prims.elementType = TypeInfo::Primitive(PrimitiveType::Double);
    // Negative zero equals zero when compared as a number, but its sign bit differs, so the byte
    // comparison protects it. 1e300 is beyond the range of a Single.
    prims.elements = {Value::Real(PrimitiveType::Double, 1.5), Value::Real(PrimitiveType::Double, -0.0),
                      Value::Real(PrimitiveType::Double, 1e300)};
    const auto primArray = b.AddArray(prims);

    ArrayObject objs;
    objs.elementType = TypeInfo::Class("Leaf", lib);
    objs.elements.push_back(Value::Ref(l1));
    // A lone null has its own record kind, runs up to 255 fit the kind with a one-byte count, and
    // 256 is the first that needs a four-byte count. The reference after each run keeps it from
    // merging with the next.
    for (int run : {1, 2, 255, 256, 3}) {
        objs.elements.insert(objs.elements.end(), static_cast<std::size_t>(run), Value::Null());
        objs.elements.push_back(Value::Ref(l2));
    }
    // Set after filling, since the length must match the elements: 1 + 517 nulls + 5 references =
    // 523.
    objs.lengths = {static_cast<std::int32_t>(objs.elements.size())};
    const auto objArray = b.AddArray(objs);

    auto rootInfo = std::make_shared<ClassInfo>();
    rootInfo->name = "Root";
    rootInfo->libraryId = lib;
    // Names, types and values are matched by position, so the eight entries of the three lists
    // must stay in the same order.
    rootInfo->memberNames = {"flag", "c", "u16", "f", "doubles", "leaves", "again", "boxed"};
    rootInfo->memberTypes = {TypeInfo::Primitive(PrimitiveType::Boolean), TypeInfo::Primitive(PrimitiveType::Char),
                             TypeInfo::Primitive(PrimitiveType::UInt16),  TypeInfo::Primitive(PrimitiveType::Single),
                             TypeInfo{BinaryType::PrimitiveArray, PrimitiveType::Double, {}, 0},
                             TypeInfo::Class("Leaf[]", lib), TypeInfo::Class("Leaf", lib),
                             TypeInfo{BinaryType::Object, {}, {}, 0}};
    // "again" refers to the leaf that also opens the array, to test sharing across members.
    // "boxed" is declared as Object, so its Int32 type has to travel with the value.
    const auto root = b.AddClass(rootInfo, {Value::Bool(true), Value::UInt(PrimitiveType::Char, 0x8b66 /* 警 */),
                                            Value::UInt(PrimitiveType::UInt16, 65535), Value::Real(PrimitiveType::Single, 0.25),
                                            Value::Ref(primArray), Value::Ref(objArray), Value::Ref(l1),
                                            Value::Int32(-1)});
    const Document doc = b.Build(root);
    // The root was added last and still gets id 1: Build numbers the graph from the root and not
    // in the order of adding.
    EXPECT_EQ(doc.rootId, 1);
    const auto bytes = NrbfWriter::Write(doc);
    const Document back = NrbfReader::Read(bytes);
    EXPECT_EQ(NrbfWriter::Write(back), bytes);

    const Object& r = Get(back, back.rootId);
    EXPECT_EQ(r.cls.Member("c")->AsUInt(), 0x8b66u);
    EXPECT_EQ(r.cls.Member("boxed")->AsInt(), -1);
    // The member's declared type says nothing about Int32, so this type can only have come from
    // the stream.
    EXPECT_EQ(r.cls.Member("boxed")->type(), PrimitiveType::Int32);
    EXPECT_EQ(Member(back, r, "doubles").array.elements[2].AsReal(), 1e300);
    const auto& leaves = Member(back, r, "leaves").array.elements;
    ASSERT_EQ(leaves.size(), 1u + 1 + 2 + 255 + 256 + 3 + 5);
    EXPECT_EQ(leaves[0].id(), r.cls.Member("again")->id());
    const Object& first = Get(back, leaves[0].id());
    EXPECT_EQ(first.cls.Member("n")->AsInt(), -5000000000LL);
    EXPECT_EQ(back.strings.at(first.cls.Member("label")->id()), "shared text");
    // The last element is the second leaf; its label has the same string id as the first leaf's,
    // so the text was not duplicated.
    EXPECT_EQ(Get(back, leaves.back().id()).cls.Member("label")->id(), first.cls.Member("label")->id());
}

// Ids go as the formatter gives them: root 1, library 2, then objects as first met.
TEST(NrbfRoundTrip, BuilderNumbersBreadthFirst) {
    GraphBuilder b;
    const auto lib = b.AddLibrary("L");
    auto node = std::make_shared<ClassInfo>();
    node->name = "Node";
    node->libraryId = lib;
    node->memberNames = {"a", "b"};
    node->memberTypes = {TypeInfo::Class("Node", lib), TypeInfo::Class("Node", lib)};
    // The leaves are added first and the root last, the reverse of the expected numbering, so ids
    // given in order of adding would fail below.
    const auto leafA = b.AddClass(node, {Value::Null(), Value::Null()});
    const auto leafB = b.AddClass(node, {Value::Null(), Value::Null()});
    const auto mid = b.AddClass(node, {Value::Ref(leafB), Value::Null()});
    const auto root = b.AddClass(node, {Value::Ref(mid), Value::Ref(leafA)});
    const Document d = b.Build(root);
    // Root 1 and library 2 come first, then the root's members mid 3 and leafA 4, then leafB 5
    // from inside mid. Going depth first would swap the last two numbers.
    ASSERT_EQ(d.objects.size(), 4u);
    EXPECT_EQ(d.libraries.begin()->first, 2);
    EXPECT_EQ(d.objects[0].id, 1);
    EXPECT_EQ(d.objects[1].id, 3);  // mid
    EXPECT_EQ(d.objects[2].id, 4);  // leafA
    EXPECT_EQ(d.objects[3].id, 5);  // leafB, met only through mid
    // The reference inside mid must carry the new id of leafB, not the handle it was built with.
    EXPECT_EQ(d.objects[1].cls.members[0].id(), 5);
}

// Two different classes of one name (another program's stream may have them): each keeps its
// own metadata instead of borrowing the first one's.
TEST(NrbfRoundTrip, ClassesSharingANameKeepTheirOwnMembers) {
    GraphBuilder b;
    const auto lib = b.AddLibrary("L");
    auto one = std::make_shared<ClassInfo>();
    one->name = "Twin";
    one->libraryId = lib;
    one->memberNames = {"a"};
    one->memberTypes = {TypeInfo::Primitive(PrimitiveType::Boolean)};
    // A copy gives a second ClassInfo with the same name and library but another address. Changing
    // its members leaves the first one as it was.
    auto two = std::make_shared<ClassInfo>(*one);
    two->memberNames = {"b", "c"};
    two->memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::Primitive(PrimitiveType::Int32)};
    auto holder = std::make_shared<ClassInfo>();
    holder->name = "Holder";
    holder->libraryId = lib;
    holder->memberNames = {"x", "y"};
    // Both members are declared with the same class name, so the declaration gives no hint which
    // of the two layouts an object has.
    holder->memberTypes = {TypeInfo::Class("Twin", lib), TypeInfo::Class("Twin", lib)};
    const auto x = b.AddClass(one, {Value::Bool(true)});
    const auto y = b.AddClass(two, {Value::Int32(5), Value::Int32(6)});
    const auto bytes = NrbfWriter::Write(b.Build(b.AddClass(holder, {Value::Ref(x), Value::Ref(y)})));
    const Document d = NrbfReader::Read(bytes);
    const Object& root = Get(d, d.rootId);
    // With the metadata of the first Twin there would be no member "c" here at all.
    EXPECT_EQ(Member(d, root, "y").cls.Member("c")->AsInt(), 6);
    EXPECT_TRUE(Member(d, root, "x").cls.Member("a")->AsBool());
    EXPECT_EQ(NrbfWriter::Write(d), bytes);
}

TEST(NrbfRoundTrip, WriterRefusesValuesThatDoNotFit) {
    GraphBuilder b;
    auto info = std::make_shared<ClassInfo>();
    info->name = "X";
    info->memberNames = {"i"};
    info->memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32)};
    // A null in an Int32 member is accepted when the object is added; the refusal comes in the
    // build and write below.
    const auto root = b.AddClass(info, {Value::Null()});
    EXPECT_THROW(NrbfWriter::Write(b.Build(root)), std::invalid_argument);
    // 99 is a handle the builder never gave out, so Build has no root to start from.
    EXPECT_THROW(b.Build(99), std::invalid_argument);
}

}  // namespace
}  // namespace sc::nrbf
