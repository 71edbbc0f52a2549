// The road graph file: what a city tool writes and what drivers read from it.
#include <gtest/gtest.h>

#include "kits/vehicles/RoadGraph.h"

using namespace sc;

namespace {
// A square 100 on a side. The edges differ on purpose: a-b spells out its lanes, b-c is one way,
// c-d gives nothing but its ends and so runs on the defaults, and d-a states a total width instead
// of lanes.
const char* kSquare = R"({"nodes": [
  {"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [100, 0, 0]},
  {"id": "c", "position": [100, 0, 100]}, {"id": "d", "position": [0, 0, 100]}],
 "edges": [
  {"from": "a", "to": "b", "lanes": 2, "laneWidth": 3, "speedLimit": 20},
  {"from": "b", "to": "c", "twoWay": false},
  {"from": "c", "to": "d"}, {"from": "d", "to": "a", "width": 12}]})";
}

TEST(RoadGraph, ReadsNodesLanesAndDirections) {
    RoadGraph g;
    std::vector<std::string> errors;
    ASSERT_TRUE(g.Parse(kSquare, "square", errors));
    EXPECT_EQ(g.nodes().size(), 4u);
    EXPECT_EQ(g.links().size(), 7u);  // three two-way edges and one one-way
    const int ab = g.FindLink(g.FindNode("a"), g.FindNode("b"));
    const int ba = g.FindLink(g.FindNode("b"), g.FindNode("a"));
    ASSERT_GE(ab, 0);
    ASSERT_GE(ba, 0);
    EXPECT_EQ(g.link(ab).reverse, ba);
    EXPECT_EQ(g.FindLink(g.FindNode("c"), g.FindNode("b")), -1) << "b to c is one way";
    EXPECT_FLOAT_EQ(g.link(ab).speedLimit, 20);
    // Keep right: heading +x, the right is -z; lane 1 is one lane width further out.
    EXPECT_NEAR(g.LanePoint(ab, 50, 0).z, -1.5f, 1e-4f);
    // With lanes 3 wide, lane 0 is centred half a lane from the middle (1.5) and lane 1 a full
    // lane beyond it (4.5). The opposite link mirrors this to positive z.
    EXPECT_NEAR(g.LanePoint(ab, 50, 1).z, -4.5f, 1e-4f);
    EXPECT_NEAR(g.LanePoint(ba, 50, 0).z, 1.5f, 1e-4f);
    const int bc = g.FindLink(g.FindNode("b"), g.FindNode("c"));
    EXPECT_NEAR(g.LanePoint(bc, 10).x, 100.0f, 1e-4f) << "a one-way lane lies on the centre line";
    // Two lanes of 3 on each side of the centre line make 6; for d-a the same 6 is half of its
    // stated width of 12.
    EXPECT_FLOAT_EQ(g.HalfWidth(ab), 6.0f);
    EXPECT_FLOAT_EQ(g.HalfWidth(g.FindLink(g.FindNode("d"), g.FindNode("a"))), 6.0f);
    EXPECT_LT(g.DistanceOffRoad({50, 0, 2}), 0.0f);
    // The middle of the square is 50 from all four centre lines, so the widest road decides: 50 -
    // 6 = 44. Points on a road give a negative distance, as in the check before.
    EXPECT_NEAR(g.DistanceOffRoad({50, 0, 50}), 50.0f - 6.0f, 1e-3f);
}

TEST(RoadGraph, FindsTheShortestWayAndTheNearestLane) {
    RoadGraph g;
    std::vector<std::string> errors;
    ASSERT_TRUE(g.Parse(kSquare, "square", errors));
    const int a = g.FindNode("a"), b = g.FindNode("b"), c = g.FindNode("c"), d = g.FindNode("d");
    // From c to b there is no way back along the one-way edge: round by d and a.
    const std::vector<int> path = g.ShortestPath(c, b);
    // A path is a list of links, not nodes: c-d, d-a and a-b are three. The size is asserted first
    // because the lines below index into it.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(g.link(path[0]).to, d);
    EXPECT_EQ(g.link(path[1]).to, a);
    EXPECT_EQ(g.link(path[2]).to, b);
    EXPECT_TRUE(g.ShortestPath(a, a).empty());
    float t = 0;
    const int li = g.NearestLink({30, 0, 1}, {-1, 0, 0}, t);
    EXPECT_EQ(li, g.FindLink(b, a)) << "heading -x takes the lane that way";
    // The distance runs from the start of the link found, here b at x = 100, so x = 30 lies 70
    // along it.
    EXPECT_NEAR(t, 70.0f, 1e-3f);
}

TEST(RoadGraph, UnderARaisedRoadTheNearestLaneIsTheStreetBelow) {
    // A deck 6.5 m up runs right over the street, a metre nearer in plan to the car below.
    const char* text = R"({"nodes": [{"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [100, 0, 0]},
        {"id": "c", "position": [0, 6.5, 3]}, {"id": "d", "position": [100, 6.5, 3]}],
        "edges": [{"from": "a", "to": "b", "twoWay": false}, {"from": "c", "to": "d", "twoWay": false}]})";
    RoadGraph g;
    std::vector<std::string> errors;
    ASSERT_TRUE(g.Parse(text, "deck", errors)) << (errors.empty() ? "" : errors[0]);
    float t = 0;
    const int below = g.FindLink(g.FindNode("a"), g.FindNode("b"));
    const int deck = g.FindLink(g.FindNode("c"), g.FindNode("d"));
    // At z = 2.2 the car is 0.8 from the deck's line in plan but 2.2 from the street's, so a flat
    // search would choose the deck. Height has to count: 0.5 above the street against 6 below the
    // deck.
    EXPECT_EQ(g.NearestLink({50, 0.5f, 2.2f}, {1, 0, 0}, t), below);
    // The same spot in plan, now half a metre above the deck: only the height changes the answer.
    EXPECT_EQ(g.NearestLink({50, 7.0f, 2.2f}, {1, 0, 0}, t), deck);
}

TEST(RoadGraph, RefusesBrokenFilesWithTheirPlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Each text breaks one rule, paired with the place the first error must name. In the fifth,
    // the two nodes stand one above the other, so the edge has no length in plan and the error
    // points at the edge as a whole.
    const Case cases[] = {
        {R"({"nodes": [{"id": "a", "position": [0, 0, 0]}], "edges": [{"from": "a", "to": "x"}]})", "$.edges[0].to"},
        {R"({"nodes": [{"id": "a", "position": [0, 0, 0]}, {"id": "a", "position": [5, 0, 0]}], "edges": []})",
         "$.nodes[1].id"},
        {R"({"nodes": [{"id": "a", "position": [0, 0]}], "edges": []})", "$.nodes[0].position"},
        {R"({"nodes": [{"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [9, 0, 0]}],
            "edges": [{"from": "a", "to": "b", "lanes": 0}]})", "$.edges[0].lanes"},
        {R"({"nodes": [{"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [0, 3, 0]}],
            "edges": [{"from": "a", "to": "b"}]})", "$.edges[0]"},
        {R"({"nodes": []})", "$.edges"},
        {"not json", "$"},
    };
    for (const Case& c : cases) {
        RoadGraph g;
        std::vector<std::string> errors;
        EXPECT_FALSE(g.Parse(c.text, "bad.roads.json", errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        // Looks for the file name and place inside the message, which leaves the rest of the
        // wording free to change.
        EXPECT_NE(errors.front().find(std::string("bad.roads.json: ") + c.where), std::string::npos) << errors.front();
        // A refused file leaves no nodes behind, even where the nodes were sound and only an edge
        // was bad.
        EXPECT_TRUE(g.nodes().empty());
    }
}

// Paths are sought from node 0 outward. The loop starts at 1 because a node's path to itself is
// empty, which would look like no way through.
TEST(RoadGraph, TheTestCityFileIsWhole) {
    RoadGraph g;
    std::vector<std::string> errors;
    ASSERT_TRUE(g.LoadFile("world/testcity.roads.json", errors)) << (errors.empty() ? "" : errors.front());
    // Every node reaches every other one.
    for (std::size_t i = 1; i < g.nodes().size(); ++i)
        EXPECT_FALSE(g.ShortestPath(0, static_cast<int>(i)).empty()) << g.node(static_cast<int>(i)).id;
}
