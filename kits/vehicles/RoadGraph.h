// RoadGraph: the roads of a city as AI drivers see them, read from content/world/<name>.roads.json
// (format in docs/road-graph.md). Nodes are points on the road's centre line; an edge joins two
// nodes, one way or both, with a number of lanes per direction, a lane width and a speed limit.
// Each direction of an edge is a `Link`; drivers keep to the right, lane 0 next to the centre line.
//
// RoadNetwork is the scene's component that loads one graph (`file`) and hands it to drivers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace sc {

class RoadGraph {
public:
    struct Node {
        std::string id;
        Vector3 position;
        std::vector<int> out;  // links leaving this node
    };
    struct Link {
        int from = -1, to = -1;
        int reverse = -1;  // the link the other way, or -1 (one-way)
        int lanes = 1;
        float laneWidth = 3.5f;
        float speedLimit = 13.9f;  // m/s
        float width = 0;           // of the paved road, both ways
        float length = 0;
        Vector3 dir;    // unit, horizontal, from → to
        Vector3 right;  // unit, horizontal, to the right of dir
    };

    // Reads a graph from JSON text; every fault goes into errors and an empty graph is kept.
    bool Parse(const std::string& text, const std::string& fileForErrors, std::vector<std::string>& errors);
    // Reads a file (relative to the content folder, or absolute).
    bool LoadFile(const std::string& path, std::vector<std::string>& errors);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Link>& links() const { return links_; }
    const Link& link(int i) const { return links_[static_cast<std::size_t>(i)]; }
    const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    int FindNode(const std::string& id) const;
    // The link from a to b, or -1.
    int FindLink(int a, int b) const;
    // The lane's centre at `t` metres along the link (lane 0 nearest the centre line).
    Vector3 LanePoint(int link, float t, int lane = 0) const;
    // Offset of a lane's centre from the edge's centre line, to the right of the link's direction.
    float LaneOffset(int link, int lane = 0) const;
    // The link whose lane (lane 0) passes nearest to p, preferring links heading along `heading`
    // (a horizontal direction, or zero for any), height counting beyond a car's own; t gets the
    // distance along it.
    int NearestLink(Vector3 p, Vector3 heading, float& t) const;
    // Links from node a to node b by the shortest way (empty if there is none or a == b).
    std::vector<int> ShortestPath(int a, int b) const;
    // Half the width of the paved road of a link.
    float HalfWidth(int link) const;
    // How far p lies outside the paved roads (negative: on a road), measured flat.
    float DistanceOffRoad(Vector3 p) const;

private:
    std::vector<Node> nodes_;
    std::vector<Link> links_;
};

class RoadNetwork : public Component {
public:
    std::string file;  // e.g. "world/testcity.roads.json"

    template <class V>
    void Reflect(V& v) {
        v.Field("file", file);
    }

    void Awake() override;
    const RoadGraph* graph() const { return graph_.get(); }
    // The first road network in the loaded scenes that has a graph.
    static RoadNetwork* Find();

private:
    std::shared_ptr<const RoadGraph> graph_;
};

}  // namespace sc
