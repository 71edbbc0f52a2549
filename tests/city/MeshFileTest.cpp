// The mesh files the city is made of: what the tools write reads back, and a damaged file is
// refused whole with its reason rather than drawn or collided with half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/MeshFile.h"

using namespace sc;

namespace {

// A flat unit square in the xz plane with four vertices and two triangles. The vertex colours all
// differ, so swapped channels or vertices would show. Only x and z of the upper bound are set, as
// the square has no height.
MeshFileData Quad() {
    MeshFileData m;
    m.positions = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    m.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    m.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m.colours = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.boundsMax[0] = m.boundsMax[2] = 1;
    return m;
}

}  // namespace

TEST(MeshFile, WhatIsWrittenReadsBack) {
    const MeshFileData in = Quad();
    MeshFileData out;
    std::string why;
    ASSERT_TRUE(ParseMeshFile(SerializeMeshFile(in), out, why)) << why;
    EXPECT_EQ(out.positions, in.positions);
    EXPECT_EQ(out.uvs, in.uvs);
    EXPECT_EQ(out.colours, in.colours);
    EXPECT_EQ(out.indices, in.indices);
    EXPECT_EQ(out.TriangleCount(), 2u);
    EXPECT_FLOAT_EQ(out.boundsMax[2], 1);
    // Normals are compared with a small tolerance, while the other arrays must come back exactly.
    for (size_t i = 0; i < out.normals.size(); ++i) EXPECT_NEAR(out.normals[i], in.normals[i], 1e-6) << i;
}

TEST(MeshFile, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = SerializeMeshFile(Quad());
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badVersion = good;
    // The version starts at byte 4, right after the four bytes of the magic.
    badVersion[4] = 2;
    std::string badIndex = good;
    const uint32_t far = 9;
    // The indices end the file, so its last four bytes are the last index. It was 3; 9 lies beyond
    // the four vertices, 0 to 3.
    std::memcpy(&badIndex[badIndex.size() - 4], &far, 4);
    std::string nan = good;
    const float n = std::numeric_limits<float>::quiet_NaN();
    // A header of 40 bytes and 28 bytes per vertex put this value at byte 68.
    std::memcpy(&nan[40 + 28], &n, 4);  // the second vertex's x
    MeshFileData five = Quad();
    // Five indices are serialized in the normal way, so the file's length is consistent and the
    // triangle check has to refuse it.
    five.indices.pop_back();
    const Case cases[] = {
        {"empty", "", "not a mesh file"},
        {"another format", badMagic, "not a mesh file"},
        {"a later version", badVersion, "version 2"},
        {"cut short", good.substr(0, good.size() - 3), "does not match"},
        {"longer than it says", good + "x", "does not match"},
        {"an index past the vertices", badIndex, "points past"},
        {"not whole triangles", SerializeMeshFile(five), "not whole triangles"},
        {"a position that is no number", nan, "not a finite position"},
    };
    for (const Case& c : cases) {
        MeshFileData out;
        std::string why;
        EXPECT_FALSE(ParseMeshFile(c.bytes, out, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // Also holds for damage at the very end of the file, such as the bad index: the caller
        // gets no partly filled mesh.
        EXPECT_TRUE(out.indices.empty()) << c.what;
    }
}
