/*
 * Turns JSON road data into nodes and one-way links held in two vectors, then answers placement,
 * distance and routing questions about them. Parse fills both vectors or leaves them empty, and
 * the queries only read them. Nodes and links refer to each other by index, so neither vector may
 * be reordered or have elements removed once it is built. RoadNetwork obtains its graph in Awake
 * through a cache shared by file path, and RoadNetwork::Find hands out the first network that
 * holds one.
 */
#include "kits/vehicles/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <queue>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace sc {

namespace {
// Checks the shape and all three element types before converting, because get<float> throws on a
// value that is not a number. On failure out is left as it was.
bool ReadVec(const Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& x : j)
        if (!x.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}
}  // namespace

bool RoadGraph::Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    nodes_.clear();
    links_.clear();
    // The caller's list may already hold errors, so success is judged by whether it grew during
    // this call.
    const std::size_t before = errors.size();
    auto fail = [&](const std::string& where, const std::string& why) { errors.push_back(file + ": " + where + ": " + why); };
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next line tests.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        fail("$", "not a JSON object");
        return false;
    }
    if (!doc.contains("nodes") || !doc["nodes"].is_array()) fail("$.nodes", "expected an array of nodes");
    if (!doc.contains("edges") || !doc["edges"].is_array()) fail("$.edges", "expected an array of edges");
    // Both arrays are checked before giving up, so a file lacking both gets both messages; the
    // loops below need them to exist.
    if (errors.size() > before) return false;

    std::map<std::string, int> ids;
    for (std::size_t i = 0; i < doc["nodes"].size(); ++i) {
        const Json& n = doc["nodes"][i];
        const std::string at = "$.nodes[" + std::to_string(i) + "]";
        Node node;
        if (!n.is_object() || !n.contains("id") || !n["id"].is_string()) {
            fail(at, "a node needs a text id");
            continue;
        }
        node.id = n["id"].get<std::string>();
        if (!n.contains("position") || !ReadVec(n["position"], node.position)) fail(at + ".position", "expected [x, y, z]");
        // The index comes from nodes_.size() and not from i, since a node skipped above would
        // shift the two apart. A repeated id keeps its first index and is still stored, so parsing
        // can go on to find more faults; the whole graph is dropped at the end anyway.
        if (!ids.emplace(node.id, static_cast<int>(nodes_.size())).second) fail(at + ".id", "\"" + node.id + "\" again");
        nodes_.push_back(std::move(node));
    }
    for (std::size_t i = 0; i < doc["edges"].size(); ++i) {
        const Json& e = doc["edges"][i];
        const std::string at = "$.edges[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            fail(at, "expected an object");
            continue;
        }
        // Turns an end's id into a node index, or reports the fault and returns -1. The edge is
        // not abandoned at once, so faults in its other fields are reported in the same pass.
        auto end = [&](const char* key) {
            if (!e.contains(key) || !e[key].is_string()) {
                fail(at + "." + key, "expected a node id");
                return -1;
            }
            auto it = ids.find(e[key].get<std::string>());
            if (it == ids.end()) {
                fail(at + "." + key, "no node \"" + e[key].get<std::string>() + "\"");
                return -1;
            }
            return it->second;
        };
        const int a = end("from"), b = end("to");
        // A missing key quietly gives the fallback, while a wrong type or a value below lo is an
        // error; a value equal to lo passes.
        auto number = [&](const char* key, float fallback, float lo) {
            if (!e.contains(key)) return fallback;
            if (!e[key].is_number() || !(e[key].get<float>() >= lo)) {
                fail(at + "." + key, "expected a number of at least " + std::to_string(lo));
                return fallback;
            }
            return e[key].get<float>();
        };
        Link l;
        // The cast drops fractions, so 2.7 lanes become 2; the minimum of 1 keeps the clamp in
        // LaneOffset valid.
        l.lanes = static_cast<int>(number("lanes", 1, 1));
        l.laneWidth = number("laneWidth", 3.5f, 0.5f);
        l.speedLimit = number("speedLimit", 13.9f, 0.5f);
        l.width = number("width", 0, 0);
        bool twoWay = true;
        if (e.contains("twoWay")) {
            if (!e["twoWay"].is_boolean())
                fail(at + ".twoWay", "expected true or false");
            else
                twoWay = e["twoWay"].get<bool>();
        }
        // This must come before nodes_ is indexed with a and b.
        if (a < 0 || b < 0) continue;
        if (a == b) {
            fail(at, "an edge joins two different nodes");
            continue;
        }
        Vector3 d = nodes_[static_cast<std::size_t>(b)].position - nodes_[static_cast<std::size_t>(a)].position;
        Vector3 flat{d.x, 0, d.z};
        // Measured flat, because two nodes one above the other have no horizontal direction to
        // normalise for dir.
        if (flat.magnitude() < 0.1f) {
            fail(at, "the two nodes lie on top of each other");
            continue;
        }
        // The length includes the slope: 40 m flat with a 30 m rise gives 50 m.
        l.length = d.magnitude();
        auto add = [&](int from, int to, Vector3 dir) {
            Link x = l;
            x.from = from;
            x.to = to;
            x.dir = dir;
            // For dir (0, 0, 1) this gives (1, 0, 0). The link the other way gets the opposite
            // right, which puts its lanes on the other side of the centre line.
            x.right = Vector3::Cross(Vector3::up(), dir).normalized();
            links_.push_back(x);
            nodes_[static_cast<std::size_t>(from)].out.push_back(static_cast<int>(links_.size() - 1));
            return static_cast<int>(links_.size() - 1);
        };
        const int fwd = add(a, b, flat.normalized());
        if (twoWay) {
            const int back = add(b, a, -flat.normalized());
            // Set by index only after both links exist, since adding the second may reallocate
            // links_ and invalidate references into it.
            links_[static_cast<std::size_t>(fwd)].reverse = back;
            links_[static_cast<std::size_t>(back)].reverse = fwd;
        }
    }
    // One fault anywhere empties the graph, so queries never see a partly built one.
    if (errors.size() > before) {
        nodes_.clear();
        links_.clear();
        return false;
    }
    return true;
}

bool RoadGraph::LoadFile(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(SceneLoader::ResolveContentPath(path));
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, errors);
}

int RoadGraph::FindNode(const std::string& id) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].id == id) return static_cast<int>(i);
    return -1;
}

// Only a needs a range check: a b that is no node matches no link and gives -1. With parallel
// edges the first one added wins.
int RoadGraph::FindLink(int a, int b) const {
    if (a < 0 || a >= static_cast<int>(nodes_.size())) return -1;
    for (int l : node(a).out)
        if (link(l).to == b) return l;
    return -1;
}

float RoadGraph::LaneOffset(int li, int lane) const {
    const Link& l = link(li);
    // A lane out of range becomes the nearest one that exists.
    lane = std::clamp(lane, 0, l.lanes - 1);
    // Two-way: lanes start at the centre line; one-way: the lanes are centred on it.
    if (l.reverse >= 0) return (static_cast<float>(lane) + 0.5f) * l.laneWidth;
    // With two lanes of 3.5 m, one-way offsets are -1.75 and 1.75, and two-way offsets are 1.75
    // and 5.25.
    return (static_cast<float>(lane) + 0.5f - static_cast<float>(l.lanes) * 0.5f) * l.laneWidth;
}

float RoadGraph::HalfWidth(int li) const {
    const Link& l = link(li);
    if (l.width > 0) return l.width * 0.5f;
    // Lanes are counted per direction, so a two-way road is twice as wide as its lanes: one 3.5 m
    // lane gives a half width of 3.5 two-way and 1.75 one-way.
    return static_cast<float>(l.lanes) * l.laneWidth * (l.reverse >= 0 ? 1.0f : 0.5f);
}

float RoadGraph::DistanceOffRoad(Vector3 p) const {
    // A graph without links returns this infinity.
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const Link& l = links_[i];
        const Vector3 a = node(l.from).position, b = node(l.to).position;
        Vector3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
        const float len2 = Vector3::Dot(ab, ab);
        // Projects p onto the centre line as a fraction, clamped so that past either end the
        // distance is taken to the node itself.
        const float u = len2 > 0 ? std::clamp(Vector3::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vector3 q{a.x + ab.x * u, 0, a.z + ab.z * u};
        // A point 5 m from the centre line of a road with half width 3.5 scores 1.5; the smallest
        // over the links wins.
        best = std::min(best, Vector3::Distance(Vector3{p.x, 0, p.z}, q) - HalfWidth(static_cast<int>(i)));
    }
    return best;
}

Vector3 RoadGraph::LanePoint(int li, float t, int lane) const {
    const Link& l = link(li);
    const Vector3 a = node(l.from).position, b = node(l.to).position;
    // A t before the start or past the end is held at that end. As length includes the slope, t is
    // measured along it.
    const float u = l.length > 0 ? std::clamp(t / l.length, 0.0f, 1.0f) : 0.0f;
    return Vector3::LerpUnclamped(a, b, u) + l.right * LaneOffset(li, lane);
}

// Scores each link in metres, with penalties added to the flat distance from p to its lane 0, and
// keeps the lowest. Without links it returns -1 and leaves tOut untouched.
int RoadGraph::NearestLink(Vector3 p, Vector3 heading, float& tOut) const {
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    const float hm = heading.magnitude();
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const Link& l = links_[i];
        const Vector3 a = node(l.from).position + l.right * LaneOffset(static_cast<int>(i));
        const Vector3 b = node(l.to).position + l.right * LaneOffset(static_cast<int>(i));
        Vector3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
        const float len2 = Vector3::Dot(ab, ab);
        const float u = len2 > 0 ? std::clamp(Vector3::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vector3 q = a + (b - a) * u;
        // Penalties added below: a 6 m height difference costs (6 - 1.5) * 4 = 18, a lane at right
        // angles to the heading 4, and an opposite one 8.
        float score = Vector3::Distance(Vector3{p.x, 0, p.z}, Vector3{q.x, 0, q.z});
        // Height counts beyond a car's own: under a raised road the street below is the one it is
        // on, not the deck overhead.
        score += std::max(0.0f, std::fabs(p.y - q.y) - 1.5f) * 4.0f;
        // A lane the wrong way round counts as farther away.
        if (hm > 0.01f) score += (1.0f - Vector3::Dot(l.dir, heading / hm)) * 4.0f;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
            // The fraction is scaled by the sloped length, so the result can be passed to
            // LanePoint as its t.
            tOut = u * l.length;
        }
    }
    return best;
}

// Dijkstra's search over link lengths; speed limits play no part.
std::vector<int> RoadGraph::ShortestPath(int a, int b) const {
    std::vector<int> path;
    const int n = static_cast<int>(nodes_.size());
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return path;
    std::vector<float> dist(static_cast<std::size_t>(n), std::numeric_limits<float>::infinity());
    // The link by which each node was last reached most cheaply, or -1; the route is rebuilt from
    // it.
    std::vector<int> via(static_cast<std::size_t>(n), -1);
    using Item = std::pair<float, int>;
    // std::greater puts the smallest distance on top, where the default order would give the
    // largest.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[static_cast<std::size_t>(a)] = 0;
    open.push({0.0f, a});
    while (!open.empty()) {
        auto [d, u] = open.top();
        open.pop();
        // A node is pushed again whenever a shorter way turns up, so outdated entries are skipped
        // here.
        if (d > dist[static_cast<std::size_t>(u)]) continue;
        // Once b is taken from the queue its distance is final, as link lengths are not negative.
        if (u == b) break;
        for (int li : node(u).out) {
            const Link& l = link(li);
            const float nd = d + l.length;
            if (nd < dist[static_cast<std::size_t>(l.to)]) {
                dist[static_cast<std::size_t>(l.to)] = nd;
                via[static_cast<std::size_t>(l.to)] = li;
                open.push({nd, l.to});
            }
        }
    }
    if (via[static_cast<std::size_t>(b)] < 0) return path;
    // Walks back from b to a through via, which lists the links last to first, hence the reversal.
    for (int at = b; at != a; at = link(via[static_cast<std::size_t>(at)]).from) path.push_back(via[static_cast<std::size_t>(at)]);
    std::reverse(path.begin(), path.end());
    return path;
}

void RoadNetwork::Awake() {
    // Graphs are read once per run and shared by every scene that names the same file.
    static std::map<std::string, std::shared_ptr<const RoadGraph>> cache;
    // Keyed by the resolved path, so different spellings that resolve alike share one graph.
    const std::string key = SceneLoader::ResolveContentPath(file);
    if (auto it = cache.find(key); it != cache.end()) {
        graph_ = it->second;
        return;
    }
    auto g = std::make_shared<RoadGraph>();
    std::vector<std::string> errors;
    if (!g->LoadFile(file, errors)) {
        for (const auto& e : errors) Log::Error(e);
        // A failed load is not cached, so a later component naming the file tries again; this one
        // keeps its null graph.
        return;
    }
    cache[key] = g;
    graph_ = g;
}

RoadNetwork* RoadNetwork::Find() {
    // Networks whose graph is null, because Awake has not run or loading failed, are passed over.
    for (RoadNetwork* n : FindObjectsOfType<RoadNetwork>(true))
        if (n->graph()) return n;
    return nullptr;
}

}  // namespace sc
