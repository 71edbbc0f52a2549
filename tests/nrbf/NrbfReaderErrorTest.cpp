/*
 * Feeds hand-made byte streams to NrbfReader::Read. The small builder S chains calls that append
 * records, and its bytes go straight to the reader. Malformed streams must throw FormatError with
 * a message that names the fault and the byte position, and nesting past the reader's limit must
 * throw as well. Well-formed streams with inline records must give the expected graph, and some
 * are also written by NrbfWriter and read again to show that nothing is lost.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"

namespace sc::nrbf {
namespace {

// Little byte-stream builder for hand-made streams.
struct S {
    // The bytes so far. classC and classR stop after the class metadata, so the caller must append
    // the member's value next.
    std::vector<std::uint8_t> b;
    // Takes ints so that plain literals can be listed; each is cut to its low byte.
    S& u8(std::initializer_list<int> v) {
        for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    // Lowest byte first. The cast to unsigned comes before the shift so that negative numbers give
    // their two's complement bytes: -3 becomes fd ff ff ff.
    S& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the length as a single byte, which holds for strings up to 127 bytes. In the format's
    // variable-length prefix a set high bit means that another length byte follows.
    S& str(const std::string& s) {
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0 with the root id, header id -1 and version 1.0. The default root is 1, so the main
    // object of a stream normally takes id 1.
    S& header(std::int32_t root = 1) { return u8({0}).i32(root).i32(-1).i32(1).i32(0); }
    // The default id 2 is the one classC uses by default and classR always names, so this must
    // come before them in a valid stream.
    S& library(std::int32_t id = 2) { return u8({12}).i32(id).str("Lib"); }
    // class "C" with one Int32 member "v"
    S& classC(std::int32_t id, std::int32_t lib = 2) { return u8({5}).i32(id).str("C").i32(1).str("v").u8({0, 8}).i32(lib); }
    // class "R" with one member "o" of class "C" from library 2
    S& classR(std::int32_t id) { return u8({5}).i32(id).str("R").i32(1).str("o").u8({4}).str("C").i32(2).i32(2); }
    // Cases whose fault must be found earlier often leave this record out.
    S& end() { return u8({11}); }
};

struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expect;  // part of the message
};

TEST(NrbfReaderErrors, EachFaultGetsAClearMessage) {
    // Numbers worth tracing: the length bytes ff ff ff 07 carry seven bits each and make 16777215,
    // far beyond the stream. Six length bytes are one more than a 32-bit length can take. A run of
    // 4 nulls overshoots an array of 3. Two dimensions of 0x10000 multiply to 2^32 elements, which
    // would wrap to 0 in 32 bits.
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"no header", S().library().end().b, "does not start with a header"},
        {"header only", S().header().b, "ends before its end record"},
        {"wrong version", S().u8({0}).i32(1).i32(-1).i32(2).i32(0).end().b, "version"},
        {"no root", S().header(7).library().classC(1).i32(5).end().b, "root object 7"},
        {"unknown record", S().header().u8({99}).b, "unknown (99)"},
        {"reference at top", S().header().u8({9}).i32(1).end().b, "MemberReference record where an object record"},
        {"undeclared library", S().header().classC(1, 5).i32(0).end().b, "library id 5 was never declared"},
        {"library twice", S().header().library().library().end().b, "given twice"},
        {"ClassWithId before metadata", S().header().library().u8({1}).i32(1).i32(9).i32(0).end().b, "metadata 9"},
        {"duplicate id", S().header().library().classC(1).i32(0).u8({1}).i32(1).i32(1).i32(0).end().b, "used twice"},
        {"dangling reference", S().header().library().classR(1).u8({9}).i32(40).end().b, "object 40, which is not in the stream"},
        {"string longer than stream", S().header().u8({6}).i32(1).u8({0xff, 0xff, 0xff, 0x07}).end().b, "longer than the rest"},
        {"string length of six bytes", S().header().u8({6}).i32(1).u8({0xff, 0xff, 0xff, 0xff, 0xff, 0x01}).b, "length"},
        {"member count larger than stream", S().header().library().u8({5}).i32(1).str("C").i32(0x7fffffff).b, "more than the stream holds"},
        {"negative member count", S().header().library().u8({5}).i32(1).str("C").i32(-3).b, "negative member count"},
        {"boolean of 2", S().header().library().u8({5}).i32(1).str("C").i32(1).str("b").u8({0, 1}).i32(2).u8({2}).end().b, "Boolean holds 2"},
        {"primitive array longer than stream", S().header().u8({15}).i32(1).i32(1000000).u8({8}).i32(1).end().b, "longer than the rest"},
        {"null run past array end", S().header().u8({16}).i32(1).i32(3).u8({13, 4}).end().b, "past the end of its array"},
        {"null run of zero", S().header().u8({16}).i32(1).i32(3).u8({13, 0}).end().b, "zero nulls"},
        {"null run in a class", S().header().library().classR(1).u8({13, 2}).end().b, "outside an array"},
        {"huge array of nulls", S().header().u8({16}).i32(1).i32(0x7fffffff).u8({14}).i32(0x7fffffff).end().b, "can justify"},
        {"rank too large", S().header().u8({7}).i32(1).u8({2}).i32(1000).b, "rank"},
        {"rectangular overflow", S().header().u8({7}).i32(1).u8({2}).i32(2).i32(0x10000).i32(0x10000).b, "2^31"},
        {"unknown member type", S().header().library().u8({5}).i32(1).str("C").i32(1).str("v").u8({9}).b, "unknown member type"},
        {"method call", S().header().u8({21}).b, "MethodCall record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // A read that returns is a failure here. An exception of another type is not caught
            // below and also fails the test.
            NrbfReader::Read(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos) << e.what();
        }
    }
}

TEST(NrbfReaderErrors, DeepNestingStopsAtTheLimit) {
    // object[] { object[] { object[] { ... } } } written inline, far deeper than any save needs
    S s;
    s.header();
    const int depth = NrbfReader::kMaxDepth + 10;
    // Array i has id i + 1 and length 1, and the next array record stands directly in its one
    // element, so each round goes a level deeper.
    for (int i = 0; i < depth; ++i) s.u8({16}).i32(i + 1).i32(1);
    // A null fills the innermost array and the end record follows, so the stream is complete and
    // depth is the one thing left to object to.
    s.u8({10});
    s.end();
    EXPECT_THROW(NrbfReader::Read(s.b), FormatError);
}

TEST(NrbfReaderErrors, InlineObjectsAndBoxedValuesAreRead) {
    // An object[] holding a boxed Int32, an inline string and an inline class record.
    S s;
    s.header().u8({16}).i32(1).i32(3);
    // Record 8 carries its own type code, again 8 for Int32, because an object[] element has no
    // declared primitive type.
    s.u8({8, 8}).i32(42);
    s.u8({6}).i32(2).str("hi");
    // The library record stands between two elements without taking a place in the array, which is
    // why the size is still 3 below.
    s.library(3).classC(4, 3).i32(-9);
    s.end();
    const Document d = NrbfReader::Read(s.b);
    const Object* root = d.Find(1);
    ASSERT_TRUE(root && root->isArray);
    ASSERT_EQ(root->array.elements.size(), 3u);
    EXPECT_EQ(root->array.elements[0].AsInt(), 42);
    // Strings are kept apart from objects: the element holds an id that is looked up in the
    // strings table.
    EXPECT_EQ(d.strings.at(root->array.elements[1].id()), "hi");
    const Object* inner = d.Find(root->array.elements[2].id());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->cls.Member("v")->AsInt(), -9);
}

// Whatever the reader takes, the writer writes back so that it reads again as the same graph:
// strings that stand as records of their own included (they were once dropped on the way out).
TEST(NrbfReaderErrors, WhatTheReaderTakesIsWrittenBackReadable) {
    struct Stream {
        const char* name;
        S s;
    };
    std::vector<Stream> streams;
    {
        S s;  // object[] whose element refers to a string given on its own after it
        // The reference to id 2 comes before the string it names, so the reader can't resolve it
        // on the spot.
        s.header().u8({16}).i32(1).i32(1).u8({9}).i32(2).u8({6}).i32(2).str("alone").end();
        streams.push_back({"string referenced from an array", s});
    }
    {
        S s;  // the root is a string
        s.header().u8({6}).i32(1).str("root").end();
        streams.push_back({"string root", s});
    }
    {
        S s;  // a string on its own that nothing refers to, before the root
        // The root id is 3, an empty array, so the string with id 2 is reachable from nowhere and
        // would be lost by a writer that only follows references.
        s.header(3).u8({6}).i32(2).str("spare").u8({16}).i32(3).i32(0).end();
        streams.push_back({"unreferenced string", s});
    }
    for (const auto& [name, s] : streams) {
        SCOPED_TRACE(name);
        const Document first = NrbfReader::Read(s.b);
        // The first output is not compared with the hand-made bytes, since the writer may lay
        // records out differently. It must keep the strings and the root id, and a second pass
        // must reproduce it exactly.
        const auto once = NrbfWriter::Write(first);
        const Document again = NrbfReader::Read(once);
        EXPECT_EQ(again.strings, first.strings);
        EXPECT_EQ(again.rootId, first.rootId);
        EXPECT_EQ(NrbfWriter::Write(again), once);
    }
}

}  // namespace
}  // namespace sc::nrbf
